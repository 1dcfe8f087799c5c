// vintor-bank commands on the question bank: themes, list, show, ticket, scramble, judge.
#include "Cli.h"

bool isBankCommand(const std::string&) { return false; }
int runBankCommand(const std::string&, const CliOptions&) { throw UsageError{}; }
