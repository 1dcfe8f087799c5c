// The code page 1251 of the system, through UTF-16.
#include "support/SystemCodePage.h"

#include <windows.h>

std::string systemCp1251ToUtf8(unsigned char byte) {
    const char in[1] = {static_cast<char>(byte)};
    wchar_t wide[2] = {};
    // MB_ERR_INVALID_CHARS makes an unmapped byte fail and return empty instead of a default
    // character. A mapped byte's UTF-16 units are then converted to UTF-8.
    const int units = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, in, 1, wide, 2);
    if (units <= 0)
        return {};
    char out[8] = {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide, units, out, sizeof out, nullptr, nullptr);
    return std::string(out, static_cast<size_t>(length > 0 ? length : 0));
}
