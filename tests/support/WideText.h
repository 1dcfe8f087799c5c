// UTF-8 and the UTF-16 of the Windows calls, for the Windows side of the test support.
#pragma once

#include <string>
#include <string_view>

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view text);
