// The registry below HKEY_LOCAL_MACHINE: keys, typed values, subkeys.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Key paths and value names are UTF-8, with "\" between the names of a path
// ("Software\\Tolvar Software\\MashTest\\Config"); they compare without regard to letter case
// (Unicode's simple case folding, so every letter of Windows-1251 too) and keep the case they
// were created with. String data is UTF-16.
namespace registry {

// Value types, numbered as in the Windows registry.
enum ValueType : uint32_t {
    kNone = 0,
    kString = 1,       // REG_SZ
    kExpandString = 2, // REG_EXPAND_SZ
    kBinary = 3,       // REG_BINARY
    kDword = 4,        // REG_DWORD, little-endian
    kMultiString = 7,  // REG_MULTI_SZ
    kQword = 11,       // REG_QWORD
};

struct Value {
    uint32_t type = kNone;
    // The bytes as the registry holds them: a string is UTF-16LE with its terminating NUL.
    std::vector<unsigned char> data;
};

// The UTF-16 text of string data, cut at its first NUL (an odd last byte is ignored).
std::u16string stringOf(const Value& value);
// The number of a REG_DWORD of exactly four bytes; nothing for anything else.
std::optional<uint32_t> dwordOf(const Value& value);

// A REG_SZ of text, and a REG_DWORD of number, as the registry holds them.
Value stringValue(std::u16string_view text);
Value dwordValue(uint32_t number);

// A change the registry refuses, or a store that is damaged; what() is UTF-8 Russian text.
// valueName() names the value whose write was refused, when the error is about one.
class RegistryError : public std::runtime_error {
public:
    explicit RegistryError(const std::string& what, std::string valueName = {})
        : std::runtime_error(what), valueName_(std::move(valueName)) {}
    const std::string& valueName() const { return valueName_; }

private:
    std::string valueName_;
};

struct NamedValue {
    std::string name; // UTF-8
    Value value;
};

// Writes values into the key at path, creating it and its missing parents, as one change. On
// the portable store that is one lock, one re-read and one write of the store: a reader sees
// all of the values or none, and a writer killed at any moment leaves all or none. On Windows
// the values are written one after the other. Throws RegistryError; its valueName() is the
// value refused (on the portable store the first: nothing was written).
void writeValues(std::string_view path, const std::vector<NamedValue>& values);

enum class KeyRead {
    Read,        // the key exists; values holds what was found
    Missing,     // the key does not exist
    Unavailable, // the registry could not be read; failure says why
};
struct KeyValues {
    KeyRead outcome = KeyRead::Unavailable;
    std::vector<std::optional<Value>> values; // one per name asked for, nothing when missing
    std::string failure;
};
// Reads the named values of the key at path at one moment: on the portable store under one
// shared lock with one read of the store. With forWriting, a key that could not be changed reads
// as Unavailable, as the registry refuses to open it for writing. A damaged store throws
// RegistryError.
KeyValues readValues(std::string_view path, const std::vector<std::string>& names,
                     bool forWriting = false);

// One open key. Closed when destroyed.
class Key {
public:
    Key();
    ~Key();
    Key(Key&&) noexcept;
    Key& operator=(Key&&) noexcept;

    // Opens the key at path. Without create the key must exist and is opened for reading;
    // with create it is opened for reading and writing, and it and its missing parents are
    // created. False when the key cannot be opened; failure() then says why. A damaged store
    // throws RegistryError naming its file and line.
    bool open(std::string_view path, bool create);
    bool isOpen() const;
    const std::string& failure() const { return failure_; }
    void close();

    // The value, or nothing when it is missing, the key is closed or the value cannot be read.
    std::optional<Value> read(std::string_view name) const;
    // Throw RegistryError when the key is closed or the registry refuses the change.
    void writeString(std::string_view name, std::u16string_view text);
    void writeDword(std::string_view name, uint32_t number);
    // The names of the subkeys, sorted by their case-folded names; empty when closed.
    std::vector<std::string> subkeys() const;

    struct Impl; // the platform's handle of the open key

private:
    std::unique_ptr<Impl> impl_;
    std::string failure_;
};

// Deletes the key at path with all its subkeys and values. False when it does not exist or
// cannot be deleted; the path must name a key below the root.
bool deleteTree(std::string_view path);

// The key's full name for messages: "HKEY_LOCAL_MACHINE\" + path.
std::string displayKey(std::string_view path);

} // namespace registry
