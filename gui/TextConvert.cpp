/*
 * Converts Windows-1251 text through UTF-16 with win1251, and converts Windows-1251 paths to
 * native file names and back through the native-path helpers.
 */
#include "gui/TextConvert.h"

#include "base/Win1251.h"
#include "platform/NativePath.h"

#include <filesystem>

QString fromCp1251(const std::string& text) {
    return QString::fromStdU16String(win1251::toUtf16(text));
}

std::string toCp1251(const QString& text) {
    return win1251::fromUtf16(text.toStdU16String());
}

QString fromCp1251Path(const std::string& cp1251Path) {
    return QString::fromStdU16String(toNativePath(cp1251Path).u16string());
}

bool toCp1251Path(const QString& fileName, std::string& cp1251Path) {
    return fromNativePath(std::filesystem::path(fileName.toStdU16String()), cp1251Path);
}
