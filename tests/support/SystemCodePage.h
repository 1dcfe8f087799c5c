// The operating system's own Windows-1251 converter, to check our table against.
#pragma once

#include <string>

// The UTF-8 text of one Windows-1251 byte; empty when the system maps it to nothing.
std::string systemCp1251ToUtf8(unsigned char byte);
