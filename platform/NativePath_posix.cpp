/*
 * On POSIX a native path is the UTF-8 form of the Windows-1251 text; converting back reports
 * characters it cannot hold.
 */
#include "platform/NativePath.h"

#include "base/Win1251.h"

const char kPathSeparator = '/';

std::filesystem::path toNativePath(const std::string& cp1251Path) {
    return std::filesystem::path(win1251::toUtf8(cp1251Path));
}

bool fromNativePath(const std::filesystem::path& path, std::string& cp1251Path) {
    bool ok = false;
    cp1251Path = win1251::fromUtf8(path.native(), &ok);
    return ok;
}
