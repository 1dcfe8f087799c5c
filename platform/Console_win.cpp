/*
 * Windows side of the console helpers. Arguments are read from the wide command line and converted
 * to UTF-8. The console's output code page is switched to UTF-8 and put back at exit. A console is
 * told apart from other handles by having a console mode.
 */
#include "platform/Console.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>

namespace {

std::string utf8Of(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // A length of 1 holds only the closing NUL, and 0 means the conversion failed: both give an
    // empty word.
    if (length <= 1)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    utf8.pop_back(); // the closing NUL
    return utf8;
}

// Saved by useUtf8Console so that restoreOutputPage, run at exit, can put it back.
UINT previousOutputPage = 0;

void restoreOutputPage() {
    SetConsoleOutputCP(previousOutputPage);
}

} // namespace

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    // Index 0, the program's own name, is skipped.
    for (int i = 1; words && i < count; ++i)
        arguments.push_back(utf8Of(words[i]));
    LocalFree(words);
    return arguments;
}

void useUtf8Console() {
    previousOutputPage = GetConsoleOutputCP(); // 0 without a console
    if (previousOutputPage == 0 || previousOutputPage == CP_UTF8)
        return;
    SetConsoleOutputCP(CP_UTF8);
    std::atexit(restoreOutputPage);
}

// A console handle, unlike a file, a pipe or the NUL device, has a console mode.
bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
