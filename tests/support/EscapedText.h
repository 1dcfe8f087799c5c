// Text with "\" and the double quote escaped, as in .reg and JSON strings.
#pragma once

#include <string>
#include <string_view>

inline std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}
