// The command line and the console of a command-line program, in UTF-8.
#pragma once

#include <string>
#include <vector>

// The program's arguments, without its own name, as UTF-8 words: argv as it is on Linux; on
// Windows the system's UTF-16 command line, since argv there holds only what the ANSI code page
// can.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Has a console that shows the program's output read it as UTF-8 until the program ends.
// Output to a file or a pipe is not touched.
void useUtf8Console();

// Whether standard error is shown on a console or terminal (not a file, a pipe or nothing).
bool standardErrorIsTerminal();
