// The portable registry store: a tree of keys with typed values, kept as .reg text.
#pragma once

#include "platform/Registry.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace registry {

// The limits of the Windows registry: longer names and deeper keys are refused.
constexpr size_t kMaxKeyNameLength = 255;     // characters of one key name
constexpr size_t kMaxKeyDepth = 512;          // names in a key path
constexpr size_t kMaxValueNameLength = 16383; // characters of a value name

struct StoredValue {
    std::string name; // UTF-8, as created
    Value value;
};

struct StoredKey {
    std::string name;                                   // UTF-8, as created
    std::vector<StoredValue> values;                    // in the order they were created
    std::unordered_map<std::string, size_t> valueIndex; // foldName of a value's name -> position
    std::map<std::string, std::unique_ptr<StoredKey>> subkeys; // by foldName of their names
};

// The form in which names compare: Unicode's simple case folding of UTF-8 text (every letter of
// Windows-1251 included); bytes that are not UTF-8 stay as they are.
std::string foldName(std::string_view name);

// Splits a key path at "\" into names (one trailing "\" is allowed). False for an empty name
// inside the path, a name with a control character or invalid UTF-8, and names or paths longer
// than the registry allows. An empty path is the root.
bool splitKeyPath(std::string_view path, std::vector<std::string>& names);
// False for a value name that .reg text cannot hold (a control character or invalid UTF-8) or
// that is longer than the registry allows.
bool isValidValueName(std::string_view name);

StoredKey* findKey(StoredKey& root, const std::vector<std::string>& names);
// Finds the key, creating it and its missing parents; created tells whether anything was new.
StoredKey& makeKey(StoredKey& root, const std::vector<std::string>& names, bool& created);
// Removes the subkey with its subtree; false when there is none of that name.
bool removeSubkey(StoredKey& parent, std::string_view name);
const StoredValue* findValue(const StoredKey& key, std::string_view name);
// Replaces the value of that name (keeping its stored case and place) or appends it.
void setValue(StoredKey& key, std::string_view name, Value value);

// Reads .reg text (UTF-8, or UTF-16LE with its byte order mark). Damaged text throws
// RegistryError naming fileName and the line; nothing is repaired silently.
StoredKey parseStore(std::string_view text, const std::string& fileName);
// Writes .reg text in UTF-8: every key below the root, each value in its own syntax.
std::string formatStore(const StoredKey& root);

} // namespace registry
