// The portable registry store: a tree of keys with typed values, kept as .reg text.
#pragma once

#include "platform/Registry.h"

#include <string>
#include <string_view>
#include <vector>

namespace registry {

struct StoredValue {
    std::string name; // UTF-8, as created
    Value value;
};

struct StoredKey {
    std::string name;                // UTF-8, as created
    std::vector<StoredValue> values; // in the order they were created
    std::vector<StoredKey> subkeys;  // sorted by foldName
};

// The form in which names compare: Latin and Cyrillic letters of UTF-8 text in upper case.
std::string foldName(std::string_view name);

// Splits a key path at "\" into names (one trailing "\" is allowed). False for an empty name
// inside the path or a name with a control character. An empty path is the root.
bool splitKeyPath(std::string_view path, std::vector<std::string>& names);
// False for a value name that .reg text cannot hold (a control character or invalid UTF-8).
bool isValidValueName(std::string_view name);

StoredKey* findKey(StoredKey& root, const std::vector<std::string>& names);
// Finds the key, creating it and its missing parents; created tells whether anything was new.
StoredKey& makeKey(StoredKey& root, const std::vector<std::string>& names, bool& created);
// Removes the subkey with its subtree; false when there is none of that name.
bool removeSubkey(StoredKey& parent, std::string_view name);
const StoredValue* findValue(const StoredKey& key, std::string_view name);
// Replaces the value of that name (keeping its stored case and place) or appends it.
void setValue(StoredKey& key, std::string_view name, Value value);

// Reads .reg text (UTF-8, or UTF-16LE with its byte order mark). A damaged text throws
// RegistryError naming fileName and the line.
StoredKey parseStore(std::string_view text, const std::string& fileName);
// Writes .reg text in UTF-8: every key below the root, each value in its own syntax.
std::string formatStore(const StoredKey& root);

} // namespace registry
