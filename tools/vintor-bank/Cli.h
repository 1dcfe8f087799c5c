// Command line of vintor-bank: options, the command table and the shared exit codes.
#pragma once

#include "core/Bank.h"

#include <optional>
#include <string>
#include <vector>

struct CliOptions {
    std::string config = "MashTest";    // UTF-8, from --config
    std::optional<std::string> qpath;   // UTF-8, from --qpath
    std::optional<std::string> starts;  // from --starts
    std::optional<std::string> theme;   // UTF-8, from --theme
    bool all = false;                   // --all: the whole bank
    std::vector<std::string> arguments; // the command's own words, UTF-8
    // print: the parts of each question shown, and the document file (UTF-8, from --output).
    std::optional<bool> variants; // --variants or --no-variants
    bool answers = false;
    bool references = false;
    bool fileNames = false;
    std::optional<std::string> output;
};

// Whether any option of the print command is given.
inline bool hasPrintOptions(const CliOptions& options) {
    return options.variants || options.answers || options.references || options.fileNames ||
           options.output;
}

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // an error, told on standard error in Russian
constexpr int kExitUsage = 2;   // a wrong call; the usage is printed

// Thrown by a command for a wrong call: main prints the usage and exits with 2.
struct UsageError {};

// Each command file registers its commands here.
int runConfigCommand(const CliOptions& options);
int runBankCommand(const std::string& command, const CliOptions& options);
bool isBankCommand(const std::string& command);
int runPrintCommand(const CliOptions& options);
// scramble --all (direction 1) and unscramble --all (-1).
int scrambleBankCommand(const CliOptions& options, int direction);

// Shared by the bank commands.
// The question directory of --qpath or of the configuration, absolute and ending with the
// separator (Windows-1251).
std::string questionDirectory(const CliOptions& options);
// A theme of the bank by its UTF-8 name.
const Theme& findTheme(const ThemeList& themes, const std::string& utf8Name);
// Tells on standard error what the scans left out of the bank.
void reportSkipped(const SkippedEntries& skipped);
