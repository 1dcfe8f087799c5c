#include "platform/Console.h"

#include <unistd.h>

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useUtf8Console() {} // terminals take the UTF-8 of the locale

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}
