/*
 * Converts between Windows-1251 bytes and Unicode, UTF-8 and UTF-16, upper-cases bytes, compares
 * case-insensitively and orders names Russian-style. kHighHalf drives both conversion directions,
 * and kExtraCyrillicCase gives the case pairs outside 0xC0..0xFF. compareRussian compares bytes
 * through collationKeys, a table built once from toUpper and collationRank.
 */
#include "base/Win1251.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace win1251 {
namespace {

// Code points of the bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Cyrillic letters outside the range А..я, as (upper, lower) pairs.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kExtraCyrillicCase = {{
    {0x80, 0x90},
    {0x81, 0x83},
    {0x8A, 0x9A},
    {0x8C, 0x9C},
    {0x8D, 0x9D},
    {0x8E, 0x9E},
    {0x8F, 0x9F},
    {0xA1, 0xA2},
    {0xA3, 0xBC},
    {0xA5, 0xB4},
    {0xA8, 0xB8},
    {0xAA, 0xBA},
    {0xAF, 0xBF},
    {0xB2, 0xB3},
    {0xBD, 0xBE},
}};

// Collation rank of one byte, case already folded to upper: digits and punctuation by
// code, then Latin, then Cyrillic in alphabet order (Ё after Е), then other Cyrillic letters.
int collationRank(unsigned char upper) {
    // Latin letters rank 0x141..0x15A, above every byte left at its own value below 0x100, so
    // digits and punctuation sort first.
    if (upper >= 'A' && upper <= 'Z')
        return 0x100 + upper;
    if (upper >= 0xC0 && upper <= 0xDF) {
        // А..Е keep their place, Ё follows Е, the rest move one step up.
        const int index = upper - 0xC0;
        // For example, 0xC5 (index 5) ranks 0x205 and 0xC6 (index 6) ranks 0x207. That leaves
        // 0x206 for 0xA8, and 0xDF ends at 0x220.
        return 0x200 + (index <= 5 ? index : index + 1);
    }
    if (upper == 0xA8)
        return 0x200 + 6;
    // Only the upper half of each pair is tested, since the byte has already been upper-cased.
    // Those letters rank 0x380 and up, after the main alphabet.
    for (const auto& [up, low] : kExtraCyrillicCase)
        if (up == upper)
            return 0x300 + upper;
    return upper;
}

// Rank of every byte with its case folded, computed once: sorting compares many names.
const std::array<int, 256>& collationKeys() {
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe.
    static const std::array<int, 256> keys = [] {
        std::array<int, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = collationRank(static_cast<unsigned char>(toUpper(static_cast<char>(b))));
        return table;
    }();
    return keys;
}

} // namespace

char16_t toUnicode(unsigned char byte) {
    // Bytes below 0x80 are ASCII and map to themselves.
    return byte < 0x80 ? char16_t(byte) : kHighHalf[byte - 0x80];
}

bool fromUnicode(char32_t cp, unsigned char& byte) {
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    // The main Cyrillic block maps linearly: 0x410 gives 0xC0 and 0x44F gives 0xFF. Other code
    // points take a linear search of the 128-entry table.
    if (cp >= 0x410 && cp <= 0x44F) {
        byte = static_cast<unsigned char>(cp - 0x410 + 0xC0);
        return true;
    }
    for (size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    // byte is left unwritten when no byte matches.
    return false;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    // The reserve is only a guess: in UTF-8, ASCII takes one byte, Cyrillic two and some
    // punctuation three.
    out.reserve(text.size() * 2);
    for (char c : text)
        utf8::append(out, toUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += toUnicode(static_cast<unsigned char>(c));
    return out;
}

std::string fromUtf8(std::string_view utf8, bool* ok) {
    // Plain ASCII, as most file names of a bank are, is the same in both encodings.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        if (ok)
            *ok = true;
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    bool allMapped = true;
    for (size_t i = 0; i < utf8.size();) {
        // A malformed sequence moves i one byte on, so each bad byte becomes its own '?'. A valid
        // code point with no Windows-1251 byte also becomes '?' and clears ok.
        const auto cp = utf8::decode(utf8, i);
        unsigned char byte = 0;
        if (cp && fromUnicode(*cp, byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '?';
            allMapped = false;
        }
    }
    if (ok)
        *ok = allMapped;
    return out;
}

std::string fromUtf16(std::u16string_view utf16, bool* ok) {
    std::string out;
    out.reserve(utf16.size());
    bool allMapped = true;
    // Each UTF-16 unit is mapped alone, so both halves of a surrogate pair become '?'.
    for (char16_t unit : utf16) {
        unsigned char byte = 0;
        if (fromUnicode(unit, byte)) {
            out += static_cast<char>(byte);
        } else {
            out += '?';
            allMapped = false;
        }
    }
    if (ok)
        *ok = allMapped;
    return out;
}

char toUpper(char c) {
    const auto b = static_cast<unsigned char>(c);
    // ASCII letters and bytes 0xE0..0xFF move down by 0x20, so 0xE0 gives 0xC0. Other lower-case
    // letters are found in the pair table.
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    if (b >= 0xE0)
        return static_cast<char>(b - 0x20);
    for (const auto& [up, low] : kExtraCyrillicCase)
        if (low == b)
            return static_cast<char>(up);
    // Upper-case letters and bytes without case are returned unchanged.
    return c;
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toUpper(c);
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // Texts of different lengths are never equal. Otherwise every byte is compared after
    // upper-casing.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toUpper(a[i]) != toUpper(b[i]))
            return false;
    return true;
}

int compareRussian(std::string_view a, std::string_view b) {
    // Returns -1, 0 or 1. When one text is a prefix of the other, the shorter comes first, so "AB"
    // sorts before "ABC". Texts that differ only in case compare as 0.
    const size_t n = std::min(a.size(), b.size());
    const auto& keys = collationKeys();
    for (size_t i = 0; i < n; ++i) {
        const int ka = keys[static_cast<unsigned char>(a[i])];
        const int kb = keys[static_cast<unsigned char>(b[i])];
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

} // namespace win1251
