#include "gui/TextConvert.h"

#include "base/Win1251.h"

QString fromCp1251(const std::string& text) {
    return QString::fromStdU16String(win1251::toUtf16(text));
}

std::string toCp1251(const QString& text) {
    return win1251::fromUtf16(text.toStdU16String());
}
