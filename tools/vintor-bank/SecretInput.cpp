/*
 * Reads one line of standard input into line; false only when getline fails with nothing read.
 */
#include "tools/vintor-bank/SecretInput.h"

#include <iostream>

bool readInputLine(std::string& line) {
    line.clear();
    if (!std::getline(std::cin, line))
        return !line.empty();
    return true;
}
