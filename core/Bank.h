// The question bank on disk: the theme scan, ListQuestionFiles and the count scan.
#pragma once

#include "core/Quest.h"

#include <string>
#include <vector>

// Names and paths are Windows-1251; qpath ends with the path separator.
struct Theme {
    std::string Name;
    QuestionList Questions;
};
using ThemeList = std::vector<Theme>; // sorted by win1251::compareRussian

// An entry of the bank that a scan leaves out although it looks meant to be part of it, and why:
// the programs tell the user about it.
struct SkippedEntry {
    std::string name;   // UTF-8, as the system names it, below QPath ("Тема/５.tmq")
    std::string reason; // UTF-8 Russian
};
using SkippedEntries = std::vector<SkippedEntry>;

// Theme folders without a Windows-1251 name, or that repeat a theme's name in another letter
// case, and question files that are left out (see ListQuestionFiles) are added to skipped.
ThemeList ScanThemes(const std::string& qpath, SkippedEntries* skipped = nullptr);
// Only regular files (or links to them) are question files. Files named like question files
// whose name has no Windows-1251 form, or that are no regular files, are added to skipped.
QuestionList ListQuestionFiles(const std::string& qpath, const std::string& theme,
                               SkippedEntries* skipped = nullptr);

struct CountScanResult {
    std::string QuestionsPerTicket; // one character per theme, always
    std::string Error;              // UTF-8 conversion error text, empty when none
    // Count files left out: names without a Windows-1251 form, entries that are no regular file.
    SkippedEntries skipped;
};
CountScanResult ScanCounts(const std::string& qpath, const ThemeList& themes);

// A message (UTF-8, lines separated by "\n") that lists the skipped entries with their
// reasons, at most limit of them; empty when there are none.
std::string describeSkipped(const SkippedEntries& skipped, size_t limit = 20);

// The question directory as an absolute, normalised path ending with the separator: the form
// in which UnpadQuestPath gives the files below it. The directory as given when it has no
// Windows-1251 form or cannot be made absolute (the current directory is gone).
std::string absoluteQPath(const std::string& qpath);
// A listed question as the results table records it: its file on disk (UnpadQuestPath) below
// the question directory, that is the theme directory, "\" and the file name, with "\" as the
// separator on every platform. A file outside the directory loses as many leading characters
// as qpath has.
std::string questionBelowQPath(const std::string& qpath, const std::string& entry);
