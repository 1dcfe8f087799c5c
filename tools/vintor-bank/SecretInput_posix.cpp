/*
 * Reads a secret on POSIX terminals with echo off for one line. readSecretLine saves the terminal
 * settings in savedTerminal before installing restoreAndRaise for four termination signals,
 * because the handler restores from it. It then clears ECHO, reads, and puts back both the
 * settings and the default handlers. Input that is not a terminal is read plainly.
 */
#include "tools/vintor-bank/SecretInput.h"

#include <csignal>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

struct termios savedTerminal;

// A signal while echo is off: the terminal gets its echo back before the program ends.
extern "C" void restoreAndRaise(int number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    // The handler is reset to SIG_DFL first, so the raised signal takes its default action instead
    // of coming back here.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool readSecretLine(const std::string& prompt, std::string& line) {
    // If tcgetattr fails, nothing was saved to restore, so echo is left as it is.
    if (!standardInputIsTerminal() || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return readInputLine(line);
    std::cerr << prompt << std::flush;
    struct termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (const int number : signals)
        std::signal(number, restoreAndRaise);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    const bool read = readInputLine(line);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    for (const int number : signals)
        std::signal(number, SIG_DFL);
    std::cerr << '\n';
    return read;
}
