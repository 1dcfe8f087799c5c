// UTF-8 encoding and strict decoding of single code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Decodes the code point at text[pos] and moves pos past it. Malformed input (a bad lead or
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence)
// gives nothing and moves pos one byte on.
std::optional<char32_t> decode(std::string_view text, size_t& pos);
void append(std::string& out, char32_t codePoint);

// The text made safe for one line of output or a message: a tab, a line feed and a carriage
// return are written \t, \n and \r, other control characters as \u0098 and the like, and bytes
// that are not UTF-8 as \xNN. A backslash stays as it is: it separates a question's theme and
// file in the names the bank prints.
std::string escapeControls(std::string_view text);

} // namespace utf8
