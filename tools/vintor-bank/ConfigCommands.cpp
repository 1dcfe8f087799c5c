// vintor-bank config ...: show, set, check-password, list.
#include "Cli.h"

int runConfigCommand(const CliOptions&) { throw UsageError{}; }
