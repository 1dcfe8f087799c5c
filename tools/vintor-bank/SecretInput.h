// Reading a secret from standard input without showing it on a terminal.
#pragma once

#include <string>

bool standardInputIsTerminal();

// Reads one line of standard input as it comes, without its line feed. False at the end of
// the input with nothing read.
bool readInputLine(std::string& line);

// Reads one line of standard input into line, without its line feed. On a terminal the prompt
// goes to standard error and the typed text is not echoed. False at the end of the input with
// nothing read.
bool readSecretLine(const std::string& prompt, std::string& line);
