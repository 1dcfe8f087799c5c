#include "platform/DirectoryEntries.h"

#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <windows.h>

#include <memory>
#include <string_view>

// FindFirstFileW on "directory\*", which returns entries of every attribute.
void forEachDirectoryEntry(
    const std::string& directory,
    const std::function<void(const std::string& name, bool isDirectory)>& visit) {
    std::wstring pattern = toNativePath(directory).native();
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(handle, FindClose);
    do {
        const std::wstring_view wide(data.cFileName);
        if (wide == L"." || wide == L"..")
            continue;
        bool converted = false;
        const std::string name = win1251::fromUtf16(
            std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()),
            &converted);
        if (converted)
            visit(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(handle, &data));
}
