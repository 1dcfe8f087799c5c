// The core's Windows-1251 texts as Qt strings for the widgets, and back.
#pragma once

#include <QString>
#include <string>

QString fromCp1251(const std::string& text);
std::string toCp1251(const QString& text);
