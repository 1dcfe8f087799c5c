#include "platform/DirectoryEntries.h"

#include "base/Utf8.h"
#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <windows.h>

#include <cerrno>
#include <memory>
#include <string_view>

namespace {

// UTF-8 of a file name; a surrogate without its pair becomes U+FFFD.
std::string utf8Of(std::u16string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char32_t cp = name[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00 &&
            name[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (name[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        utf8::append(out, cp);
    }
    return out;
}

} // namespace

// FindFirstFileW on "directory\*", which returns entries of every attribute. A directory holds
// no devices or pipes on Windows: every entry that is no directory is a file.
int forEachDirectoryEntry(const std::string& directory,
                          const std::function<void(const DirectoryEntry& entry)>& visit) {
    std::wstring pattern = toNativePath(directory).native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)
            return 0; // an empty directory
        return code == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    }
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(handle, FindClose);
    DirectoryEntry entry;
    do {
        const std::wstring_view wide(data.cFileName);
        if (wide == L"." || wide == L"..")
            continue;
        const std::u16string_view name(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
        entry.name = win1251::fromUtf16(name, &entry.hasWin1251Name);
        entry.systemName = utf8Of(name);
        entry.kind = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Directory
                                                                        : EntryKind::File;
        visit(entry);
    } while (FindNextFileW(handle, &data));
    return 0;
}
