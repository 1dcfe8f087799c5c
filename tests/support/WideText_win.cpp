/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page calls; each output buffer is sized
 * for the worst case, one UTF-16 unit per byte or three bytes per unit, then trimmed to the length
 * the call returns.
 */
#include "support/WideText.h"

#include <windows.h>

std::wstring wide(std::string_view utf8) {
    std::wstring text(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string narrow(std::wstring_view text) {
    std::string utf8(text.size() * 3, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<size_t>(length));
    return utf8;
}
