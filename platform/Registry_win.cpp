// The registry on Windows: HKEY_LOCAL_MACHINE through the registry API, names in UTF-16.
#include "platform/Registry.h"
#include "platform/RegistryFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace registry {

namespace {

// Two calls: the first, without a buffer, returns the length in wide characters, and the second
// fills a string of exactly that size; since the input length is passed explicitly, no terminating
// null is counted.
std::wstring wide(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                        length);
    return text;
}

// Same two-call pattern as wide(), counting bytes instead.
std::string narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

// The system's own description of an error code, in the language of the system.
std::string describe(LSTATUS code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the pointer-to-pointer cast and the LocalFree below.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // Trailing line breaks and spaces are trimmed so the text can follow a colon in a longer
    // message; with no text, the numeric code is reported.
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    return text.empty() ? "системная ошибка " + std::to_string(code) : narrow(text);
}

// The path without one trailing "\"; nothing for a path the store file would refuse too (an
// empty name inside it, a control character, a name or path longer than the registry allows).
std::optional<std::wstring> keyPath(std::string_view path) {
    std::vector<std::string> names;
    if (!splitKeyPath(path, names))
        return std::nullopt;
    // Only one trailing separator goes: "Software\Vintor\" becomes "Software\Vintor".
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    return wide(path);
}

// The key that stands for HKEY_LOCAL_MACHINE: itself, or the key that VINTOR_REGISTRY_KEY names
// ("HKEY_CURRENT_USER\Software\..."), so that tests keep away from the real configurations.
class RootKey {
public:
    explicit RootKey(bool create) {
        const wchar_t* name = _wgetenv(L"VINTOR_REGISTRY_KEY");
        if (!name || !*name)
            return;
        const std::wstring_view text(name);
        const size_t slash = text.find(L'\\');
        const std::wstring_view hive = text.substr(0, slash);
        const HKEY base = hive == L"HKEY_CURRENT_USER"    ? HKEY_CURRENT_USER
                          : hive == L"HKEY_LOCAL_MACHINE" ? HKEY_LOCAL_MACHINE
                                                          : nullptr;
        // Cleared so that a malformed name never falls back to the real HKEY_LOCAL_MACHINE.
        handle_ = nullptr;
        // Example: "HKEY_CURRENT_USER\Software\Test" gives hive HKEY_CURRENT_USER and path
        // "Software\Test". Any other hive, no backslash, or nothing after it
        // ("HKEY_CURRENT_USER\") gives ERROR_INVALID_NAME.
        if (!base || slash == std::wstring_view::npos || slash + 1 == text.size()) {
            status_ = ERROR_INVALID_NAME;
            return;
        }
        const std::wstring path(text.substr(slash + 1));
        // Creating makes the test root itself; merely opening a missing one yields
        // ERROR_FILE_NOT_FOUND, which callers report like a missing key.
        status_ = create ? RegCreateKeyExW(base, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ | KEY_WRITE, nullptr, &handle_, nullptr)
                         : RegOpenKeyExW(base, path.c_str(), 0, KEY_READ, &handle_);
        owned_ = status_ == ERROR_SUCCESS;
    }
    ~RootKey() {
        if (owned_)
            RegCloseKey(handle_);
    }
    RootKey(const RootKey&) = delete;
    RootKey& operator=(const RootKey&) = delete;

    HKEY handle() const { return handle_; }
    LSTATUS status() const { return status_; }

private:
    // Without the variable these defaults stand: the predefined key, success, and owned_ false so
    // it is never closed.
    HKEY handle_ = HKEY_LOCAL_MACHINE;
    LSTATUS status_ = ERROR_SUCCESS;
    bool owned_ = false;
};

} // namespace

struct Key::Impl {
    HKEY handle = nullptr;
    std::string path;
    ~Impl() {
        if (handle)
            RegCloseKey(handle);
    }
};

Key::Key() = default;
Key::~Key() = default;
Key::Key(Key&&) noexcept = default;
Key& Key::operator=(Key&&) noexcept = default;

bool Key::open(std::string_view path, bool create) {
    // Closing first means a failed open leaves the key closed, with failure_ holding only this
    // attempt's reason.
    close();
    const auto wpath = keyPath(path);
    if (!wpath) {
        failure_ = "Недопустимое имя раздела реестра \"" + displayKey(path) + "\"";
        return false;
    }
    HKEY handle = nullptr;
    const RootKey root(create);
    // A root failure takes the key's status, so it goes through the same reporting below.
    LSTATUS status = root.status();
    if (status == ERROR_SUCCESS)
        status = create ? RegCreateKeyExW(root.handle(), wpath->c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                                          &handle, nullptr)
                        : RegOpenKeyExW(root.handle(), wpath->c_str(), 0, KEY_READ, &handle);
    // Covers a missing key and a missing test root alike, without the system's text.
    if (status == ERROR_FILE_NOT_FOUND) {
        failure_ = "Раздел реестра \"" + displayKey(path) + "\" не найден";
        return false;
    }
    if (status != ERROR_SUCCESS) {
        failure_ =
            "Не удаётся открыть раздел реестра \"" + displayKey(path) + "\": " + describe(status);
        return false;
    }
    impl_ = std::make_unique<Impl>();
    impl_->handle = handle;
    impl_->path = std::string(path);
    return true;
}

bool Key::isOpen() const {
    return impl_ != nullptr;
}

void Key::close() {
    impl_.reset();
    failure_.clear();
}

namespace {

// The value of that name in an open key; nothing when it is missing or cannot be read.
std::optional<Value> queryValue(HKEY handle, std::string_view name) {
    const std::wstring wname = wide(name);
    DWORD type = 0;
    DWORD size = 0;
    // The first query, with no buffer, learns the type and size in bytes; a missing value skips
    // the loop and returns nothing.
    LSTATUS status = RegQueryValueExW(handle, wname.c_str(), nullptr, &type, nullptr, &size);
    Value value;
    // The value may grow between the two calls: ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        value.data.resize(size);
        // If the value grew, this fails with ERROR_MORE_DATA and size holds the new requirement
        // for the next round.
        status = RegQueryValueExW(handle, wname.c_str(), nullptr, &type,
                                  value.data.empty() ? nullptr : value.data.data(), &size);
        if (status == ERROR_SUCCESS) {
            // Trimmed to the bytes actually written, fewer than the buffer if the value shrank
            // meanwhile.
            value.data.resize(size);
            value.type = type;
            return value;
        }
    }
    return std::nullopt;
}

// Writes one value into an open key; RegistryError names the value when it is refused.
void setValueOn(HKEY handle, std::string_view name, const Value& value) {
    // An empty name becomes an empty wide string, which the registry takes as the key's default
    // value.
    const LSTATUS status = RegSetValueExW(handle, wide(name).c_str(), 0, value.type,
                                          value.data.empty() ? nullptr : value.data.data(),
                                          static_cast<DWORD>(value.data.size()));
    if (status != ERROR_SUCCESS)
        throw RegistryError(describe(status), std::string(name));
}

} // namespace

std::optional<Value> Key::read(std::string_view name) const {
    if (!impl_)
        return std::nullopt;
    return queryValue(impl_->handle, name);
}

namespace {

void writeValue(const Key::Impl* impl, const std::string& failure, std::string_view name,
                const Value& value) {
    // Carries the recorded open failure if any; after close() it is cleared and the generic
    // message is used.
    if (!impl)
        throw RegistryError(failure.empty() ? "Раздел реестра не открыт" : failure);
    // A key opened without create holds only KEY_READ, so the system refuses the write and
    // setValueOn throws its description.
    setValueOn(impl->handle, name, value);
}

} // namespace

void Key::writeString(std::string_view name, std::u16string_view text) {
    writeValue(impl_.get(), failure_, name, stringValue(text));
}

void Key::writeDword(std::string_view name, uint32_t number) {
    writeValue(impl_.get(), failure_, name, dwordValue(number));
}

std::vector<std::string> Key::subkeys() const {
    std::vector<std::string> names;
    if (!impl_)
        return names;
    DWORD longest = 0;
    // longest receives the longest subkey name in characters without its terminating null, hence
    // the + 1 below; on failure no names are listed.
    if (RegQueryInfoKeyW(impl_->handle, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return names;
    std::wstring buffer(static_cast<size_t>(longest) + 1, L'\0');
    std::vector<std::wstring> wideNames;
    for (DWORD index = 0;; ++index) {
        // length goes in as the buffer size with the terminator and comes back as the name's
        // length without it, so it is reset each time.
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS status = RegEnumKeyExW(impl_->handle, index, buffer.data(), &length, nullptr,
                                             nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA) {
            // A longer name was added meanwhile: grow and read this index again.
            buffer.resize(buffer.size() * 2);
            // At index 0 the unsigned decrement wraps and ++index brings it back to 0, so the same
            // index is retried.
            --index;
            continue;
        }
        // ERROR_NO_MORE_ITEMS after the last subkey, or any other error, ends the listing with the
        // names read so far.
        if (status != ERROR_SUCCESS)
            break;
        wideNames.emplace_back(buffer.data(), length);
    }
    // The registry promises no order: sorted by case-folded name, as the store file lists them.
    for (const std::wstring& name : wideNames)
        names.push_back(narrow(name));
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return foldName(a) < foldName(b); });
    return names;
}

// The registry has no change of several values at once: they are written in order, and a
// refused one stops the writing with an error that names it.
void writeValues(std::string_view path, const std::vector<NamedValue>& values) {
    // Errors about the key as a whole name the first value; with no values the name is empty.
    const std::string first = values.empty() ? std::string() : values.front().name;
    const auto wpath = keyPath(path);
    if (!wpath)
        throw RegistryError("Недопустимое имя раздела реестра \"" + displayKey(path) + "\"", first);
    HKEY handle = nullptr;
    // Creates the test root and every missing key on the path, even when values is empty.
    const RootKey root(true);
    LSTATUS status = root.status();
    if (status == ERROR_SUCCESS)
        status = RegCreateKeyExW(root.handle(), wpath->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_READ | KEY_WRITE, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS)
        throw RegistryError("Не удаётся открыть раздел реестра \"" + displayKey(path) +
                                "\": " + describe(status),
                            first);
    // Closes the handle on every exit, also when setValueOn throws partway; values before the
    // refused one stay written.
    const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> closer(handle,
                                                                                      RegCloseKey);
    for (const NamedValue& value : values)
        setValueOn(handle, value.name, value.value);
}

KeyValues readValues(std::string_view path, const std::vector<std::string>& names,
                     bool forWriting) {
    KeyValues result;
    const auto wpath = keyPath(path);
    if (!wpath) {
        result.failure = "Недопустимое имя раздела реестра \"" + displayKey(path) + "\"";
        return result;
    }
    HKEY handle = nullptr;
    const RootKey root(false);
    LSTATUS status = root.status();
    // forWriting adds write access, so a key the caller may not change fails here rather than when
    // its values are written.
    if (status == ERROR_SUCCESS)
        status = RegOpenKeyExW(root.handle(), wpath->c_str(), 0,
                               forWriting ? KEY_READ | KEY_WRITE : KEY_READ, &handle);
    if (status == ERROR_FILE_NOT_FOUND) {
        result.outcome = KeyRead::Missing;
        return result;
    }
    if (status != ERROR_SUCCESS) {
        result.failure =
            "Не удаётся открыть раздел реестра \"" + displayKey(path) + "\": " + describe(status);
        return result;
    }
    const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> closer(handle,
                                                                                      RegCloseKey);
    result.outcome = KeyRead::Read;
    // One entry per name, in order, empty where the value is missing or unreadable.
    for (const std::string& name : names)
        result.values.push_back(queryValue(handle, name));
    return result;
}

bool deleteTree(std::string_view path) {
    const auto wpath = keyPath(path);
    // An empty path would name the root itself and is refused.
    if (!wpath || wpath->empty())
        return false;
    // "Software\Vintor\Old" gives parent "Software\Vintor" and name "Old"; a lone "Old" gives an
    // empty parent, which opens the root key itself.
    const size_t slash = wpath->rfind(L'\\');
    const std::wstring parentPath = slash == std::wstring::npos ? L"" : wpath->substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? *wpath : wpath->substr(slash + 1);
    const RootKey root(false);
    HKEY parent = nullptr;
    if (root.status() != ERROR_SUCCESS ||
        RegOpenKeyExW(root.handle(), parentPath.c_str(), 0,
                      DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &parent) != ERROR_SUCCESS)
        return false;
    // A key that does not exist makes this fail, so false is returned.
    LSTATUS status = RegDeleteTreeW(parent, name.c_str());
    if (status == ERROR_SUCCESS) {
        // The tree is gone; remove the key itself should it still stand, empty.
        const LSTATUS last = RegDeleteKeyW(parent, name.c_str());
        // ERROR_FILE_NOT_FOUND is the expected outcome here and keeps the success.
        if (last != ERROR_SUCCESS && last != ERROR_FILE_NOT_FOUND)
            status = last;
    }
    // The test root, if opened, is closed afterwards by RootKey's destructor.
    RegCloseKey(parent);
    return status == ERROR_SUCCESS;
}

} // namespace registry
