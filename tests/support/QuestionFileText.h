// The bytes of a question file as the bank keeps it: Windows-1251 lines ending in CR LF.
#pragma once

#include "base/Win1251.h"

#include <initializer_list>
#include <string>

inline std::string question(std::initializer_list<const char*> utf8Lines) {
    std::string text;
    for (const char* line : utf8Lines)
        text += win1251::fromUtf8(line) + "\r\n";
    return text;
}
