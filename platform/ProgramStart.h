// Starting another program, and command lines as Windows writes and splits them.
#pragma once

#include "platform/Replaceable.h"

#include <string>
#include <string_view>
#include <vector>

class ProgramStart : public Replaceable<ProgramStart> {
public:
    virtual ~ProgramStart() = default;
    // Starts program with arguments (Windows-1251) in the current directory, on its own and
    // never through a shell, so no argument is read as a command. False when it did not start.
    virtual bool start(const std::string& program, const std::vector<std::string>& arguments) = 0;

    static ProgramStart& system();
};

// One argument of a command line: as it is when it holds no blank, tab or double quote and is
// not empty, otherwise in double quotes with quotes and the backslashes before them escaped,
// so that splitCommandLine gives it back whole.
std::string quoteArgument(std::string_view argument);
// The program and its arguments, each quoted as needed, separated by one blank.
std::string commandLine(const std::string& program, const std::vector<std::string>& arguments);
// The words of a command line as Windows programs split it: blanks and tabs separate words
// outside double quotes; 2n backslashes before a quote give n backslashes and the quote opens
// or closes, 2n+1 give n backslashes and a literal quote; "" inside quotes is a literal quote.
std::vector<std::string> splitCommandLine(std::string_view line);
