// The core's Windows-1251 texts and paths as Qt strings for the widgets, and back.
#pragma once

#include <QString>
#include <string>

QString fromCp1251(const std::string& text);
std::string toCp1251(const QString& text);

// A Windows-1251 path as a file name of the operating system, and back; false when the name
// has a character without a Windows-1251 form.
QString fromCp1251Path(const std::string& cp1251Path);
bool toCp1251Path(const QString& fileName, std::string& cp1251Path);
