// Writing a RichDocument as an RTF file in Windows-1251.
#pragma once

#include "core/RichDocument.h"

#include <string>

// The document as RTF: code page 1251, a font table of the fonts it uses (Cyrillic, Swiss),
// and per paragraph its font, size and weight. "\", "{" and "}" are escaped and every byte
// from 0x80, and every control character but the tab, is written as \'xx.
std::string toRtf(const RichDocument& document);
