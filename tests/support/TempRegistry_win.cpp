// The temporary registry on Windows: a new key below HKEY_CURRENT_USER\Software\Vintor tests,
// which the registry layer takes for HKEY_LOCAL_MACHINE while VINTOR_REGISTRY_KEY names it.
#include "support/TempRegistry.h"
#include "support/WideText.h"

#include "platform/RegistryFile.h"
#include "support/Environment.h"

#include <windows.h>

#include <random>
#include <stdexcept>

namespace {

const char* const kVariable = "VINTOR_REGISTRY_KEY";
const wchar_t* const kTestsKey = L"Software\\Vintor tests";
const std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Turns any status other than ERROR_SUCCESS into an exception that names the step and carries the
// numeric code, so a failed setup stops the test.
void check(LSTATUS status, const std::string& what) {
    if (status != ERROR_SUCCESS)
        throw std::runtime_error("registry: cannot " + what + " (" + std::to_string(status) + ")");
}

// Writes the values and subkeys of key below handle, each value with its type and bytes.
void importKey(HKEY handle, const registry::StoredKey& key) {
    // Each value is set with the type and raw bytes it had in the parsed store; an empty byte
    // vector is passed as a null pointer with size zero.
    for (const registry::StoredValue& value : key.values) {
        const std::vector<unsigned char>& data = value.value.data;
        check(RegSetValueExW(handle, wide(value.name).c_str(), 0, value.value.type,
                             data.empty() ? nullptr : data.data(), static_cast<DWORD>(data.size())),
              "write value " + value.name);
    }
    // The map is keyed by a folded name, but each key is created under the subkey's own stored
    // name, so its letter case survives; the recursion fills the child before its handle is
    // closed.
    for (const auto& [folded, subkey] : key.subkeys) {
        HKEY child = nullptr;
        check(RegCreateKeyExW(handle, wide(subkey->name).c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              "create key " + subkey->name);
        importKey(child, *subkey);
        RegCloseKey(child);
    }
}

// Reads the values (in the order the registry lists them) and subkeys of handle into key.
void exportKey(HKEY handle, registry::StoredKey& key) {
    // The longest value name, value data and subkey name are queried once, so each enumeration
    // below can size its buffers from them without a second call per entry.
    DWORD longestSubkey = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    check(RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, nullptr, &longestSubkey, nullptr,
                           nullptr, &longestName, &longestData, nullptr, nullptr),
          "query key " + key.name);
    for (DWORD index = 0;; ++index) {
        // nameLength goes in as the buffer size, terminator included, and comes back as the name's
        // length without it; size comes back as the byte count of the data, which is then trimmed
        // to it.
        std::wstring name(longestName + 1, L'\0');
        DWORD nameLength = static_cast<DWORD>(name.size());
        std::vector<unsigned char> data(longestData);
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        const LSTATUS status = RegEnumValueW(handle, index, name.data(), &nameLength, nullptr,
                                             &type, data.empty() ? nullptr : data.data(), &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        check(status, "read a value of " + key.name);
        data.resize(size);
        key.values.push_back({narrow(std::wstring_view(name.data(), nameLength)),
                              registry::Value{type, std::move(data)}});
    }
    // Subkeys are read after all values; each is opened read-only and exported into the StoredKey
    // that makeKey finds or creates below key for that name.
    for (DWORD index = 0;; ++index) {
        std::wstring name(longestSubkey + 1, L'\0');
        DWORD length = static_cast<DWORD>(name.size());
        const LSTATUS status =
            RegEnumKeyExW(handle, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        check(status, "list the subkeys of " + key.name);
        name.resize(length);
        HKEY child = nullptr;
        check(RegOpenKeyExW(handle, name.c_str(), 0, KEY_READ, &child), "open " + narrow(name));
        bool created = false;
        exportKey(child, registry::makeKey(key, {narrow(name)}, created));
        RegCloseKey(child);
    }
}

// Together the two calls remove the key with everything below it; their results are ignored, so
// deleting a key that is not there is no error.
void deleteKey(const std::wstring& path) {
    RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

} // namespace

bool TempRegistry::storedInFile() {
    return false;
}

TempRegistry::TempRegistry() {
    std::random_device random;
    // Two random numbers joined give a key name below kTestsKey that another test's TempRegistry
    // is unlikely to share; its full HKEY_CURRENT_USER path is what VINTOR_REGISTRY_KEY gets.
    key_ = narrow(kTestsKey) + "\\" + std::to_string(random()) + std::to_string(random());
    // The earlier value, if any, is kept so the destructor can put it back.
    previous_ = environmentVariable(kVariable);
    setEnvironmentVariable(kVariable, "HKEY_CURRENT_USER\\" + key_);
}

TempRegistry::~TempRegistry() {
    if (previous_)
        setEnvironmentVariable(kVariable, *previous_);
    else
        unsetEnvironmentVariable(kVariable);
    deleteKey(wide(key_));
    RegDeleteKeyW(HKEY_CURRENT_USER, kTestsKey); // only when no other test's key is left
}

void TempRegistry::write(std::string_view text) const {
    std::string full(text);
    if (!text.starts_with(kHeader))
        full = std::string(kHeader) + "\n\n" + full;
    // The text is parsed before the old key is deleted, so the key is only replaced once a parsed
    // tree exists to write into it.
    const registry::StoredKey root = registry::parseStore(full, "TempRegistry::write");
    // Deleting first makes write() a full replacement: values of an earlier write that the new
    // text lacks do not survive.
    deleteKey(wide(key_));
    HKEY handle = nullptr;
    check(RegCreateKeyExW(HKEY_CURRENT_USER, wide(key_).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &handle, nullptr),
          "create " + key_);
    // The handle is closed on both paths; a failure part-way leaves the values already imported in
    // the key.
    try {
        importKey(handle, root);
    } catch (...) {
        RegCloseKey(handle);
        throw;
    }
    RegCloseKey(handle);
}

std::string TempRegistry::read() const {
    HKEY handle = nullptr;
    // A key that cannot be opened, as before the first write, reads as empty text, like a store
    // file that does not exist yet.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(key_).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return {};
    registry::StoredKey root;
    root.name = "HKEY_LOCAL_MACHINE";
    try {
        exportKey(handle, root);
    } catch (...) {
        RegCloseKey(handle);
        throw;
    }
    RegCloseKey(handle);
    return registry::formatStore(root);
}
