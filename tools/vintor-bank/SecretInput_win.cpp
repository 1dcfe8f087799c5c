/*
 * Reads a secret from a Windows console with echo off. readSecretLine stores the input handle and
 * its mode in the file-level variables before registering restoreEcho, which restores from them.
 * It then clears ENABLE_ECHO_INPUT, reads one line, restores the mode and removes the handler.
 */
#include "tools/vintor-bank/SecretInput.h"

#include <windows.h>

#include <iostream>

namespace {

HANDLE consoleInput = nullptr;
DWORD savedMode = 0;

// Ctrl+C while echo is off: the console gets its echo back, then the program ends as usual.
BOOL WINAPI restoreEcho(DWORD) {
    SetConsoleMode(consoleInput, savedMode);
    return FALSE;
}

} // namespace

bool standardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool readSecretLine(const std::string& prompt, std::string& line) {
    consoleInput = GetStdHandle(STD_INPUT_HANDLE);
    // A handle with no console mode, such as redirected input, is read with echo untouched.
    if (!GetConsoleMode(consoleInput, &savedMode))
        return readInputLine(line);
    std::cerr << prompt << std::flush;
    SetConsoleCtrlHandler(restoreEcho, TRUE);
    SetConsoleMode(consoleInput, savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    const bool read = readInputLine(line);
    SetConsoleMode(consoleInput, savedMode);
    SetConsoleCtrlHandler(restoreEcho, FALSE);
    std::cerr << '\n';
    return read;
}
