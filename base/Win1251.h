// Windows-1251 text helpers: conversion to and from Unicode, upper case, comparison and collation.
#pragma once

#include <string>
#include <string_view>

namespace win1251 {

// Every byte maps to one code point (0x98, undefined in Windows-1251, maps to U+0098).
char16_t toUnicode(unsigned char byte);
// The byte for a code point; false when Windows-1251 has no such character.
bool fromUnicode(char32_t codePoint, unsigned char& byte);

std::string toUtf8(std::string_view text);
std::u16string toUtf16(std::string_view text);
// Characters without a Windows-1251 form (and malformed input) become '?' and clear *ok.
std::string fromUtf8(std::string_view utf8, bool* ok = nullptr);
std::string fromUtf16(std::u16string_view utf16, bool* ok = nullptr);

// Upper case of Latin and Cyrillic letters (Ё and ё included); other bytes unchanged.
char toUpper(char c);
std::string toUpper(std::string_view text);
bool equalNoCase(std::string_view a, std::string_view b);

// Case-insensitive Russian collation: digits and punctuation first, then Latin letters,
// then Cyrillic letters in alphabet order with Ё after Е. Returns <0, 0 or >0.
// Texts that differ only in letter case compare equal.
int compareRussian(std::string_view a, std::string_view b);
inline bool lessRussian(std::string_view a, std::string_view b) {
    return compareRussian(a, b) < 0;
}

} // namespace win1251
