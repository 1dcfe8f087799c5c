/*
 * Converts registry values between their stored little-endian bytes and UTF-16 text or 32-bit
 * numbers, and builds the full key names used in messages.
 */
#include "platform/Registry.h"

namespace registry {

std::u16string stringOf(const Value& value) {
    std::u16string text;
    // The type is not checked, so the bytes of any value are read as UTF-16LE. Each unit is taken
    // low byte first, and an odd last byte is never read because i + 1 must be in range. For
    // example, bytes 41 04 give U+0441.
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

std::optional<uint32_t> dwordOf(const Value& value) {
    // A kDword of any length other than 4 yields nothing rather than a truncated or padded number.
    if (value.type != kDword || value.data.size() != 4)
        return std::nullopt;
    const auto& d = value.data;
    return static_cast<uint32_t>(d[0]) | static_cast<uint32_t>(d[1]) << 8 |
           static_cast<uint32_t>(d[2]) << 16 | static_cast<uint32_t>(d[3]) << 24;
}

Value stringValue(std::u16string_view text) {
    Value value{kString, {}};
    value.data.reserve(text.size() * 2 + 2);
    for (const char16_t unit : text) {
        value.data.push_back(static_cast<unsigned char>(unit & 0xFF));
        value.data.push_back(static_cast<unsigned char>(unit >> 8));
    }
    // Appends the terminating NUL unit. "ab" becomes 61 00 62 00 00 00, six bytes.
    value.data.insert(value.data.end(), {0, 0});
    return value;
}

Value dwordValue(uint32_t number) {
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    return Value{kDword,
                 {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                  static_cast<unsigned char>(number >> 16),
                  static_cast<unsigned char>(number >> 24)}};
}

std::string displayKey(std::string_view path) {
    return "HKEY_LOCAL_MACHINE\\" + std::string(path);
}

} // namespace registry
