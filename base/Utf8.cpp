/*
 * Decodes UTF-8 strictly, one code point at a time, and encodes single code points. escapeControls
 * walks its text with decode, copying valid characters and escaping control characters and every
 * byte that does not start a valid sequence.
 */
#include "base/Utf8.h"

namespace utf8 {

// Precondition: pos < text.size(), because the lead byte is read without a bounds check.
std::optional<char32_t> decode(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    // pos moves one byte on at once, so every nullopt return leaves it one past the byte it
    // started at.
    const size_t start = pos++;
    size_t length = 0;
    char32_t cp = 0;
    if (lead < 0x80)
        return lead;
    // The lead byte's high bits give the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
    // gives 4. Bytes 0x80..0xBF and 0xF8..0xFF cannot lead and fall to the else branch.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (start + length > text.size())
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(start + i) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (byte(start + i) & 0x3F);
    }
    // The smallest value allowed for each length rejects overlong forms. For example, C0 80
    // decodes to 0, which is below 0x80. A three-byte ED A0 80 gives 0xD800, a surrogate, and is
    // refused too.
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos = start + length;
    return cp;
}

// Precondition: cp ≤ 0x10FFFF, since larger values would still get four bytes. For example, 0x416
// falls in the second branch and gives 0xC0|0x10 = 0xD0, then 0x80|0x16 = 0x96.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string escapeControls(std::string_view text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const std::optional<char32_t> cp = decode(text, pos);
        if (!cp) {
            // decode moved just one byte on, so each bad byte gets its own escape. For example,
            // 0xFF becomes \xff.
            const auto byte = static_cast<unsigned char>(text[start]);
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
        } else if (*cp == '\t') {
            out += "\\t";
        } else if (*cp == '\n') {
            out += "\\n";
        } else if (*cp == '\r') {
            out += "\\r";
        } else if (*cp < 0x20 || (*cp >= 0x7F && *cp <= 0x9F)) {
            out += "\\u00";
            out += kDigits[*cp >> 4];
            out += kDigits[*cp & 0x0F];
        } else {
            // A valid character is copied as its original bytes rather than re-encoded.
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

} // namespace utf8
