/*
 * On Windows a native path is UTF-16. Windows-1251 text is widened, and converting back reports
 * names holding characters that Windows-1251 lacks.
 */
#include "platform/NativePath.h"

#include "base/Win1251.h"

const char kPathSeparator = '\\';

std::filesystem::path toNativePath(const std::string& cp1251Path) {
    const std::u16string wide = win1251::toUtf16(cp1251Path);
    return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
}

bool fromNativePath(const std::filesystem::path& path, std::string& cp1251Path) {
    const std::wstring& native = path.native();
    bool ok = false;
    cp1251Path = win1251::fromUtf16(std::u16string(native.begin(), native.end()), &ok);
    return ok;
}
