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

ThemeList ScanThemes(const std::string& qpath);
QuestionList ListQuestionFiles(const std::string& qpath, const std::string& theme);

struct CountScanResult {
    std::string QuestionsPerTicket; // one character per theme, always
    std::string Error;              // UTF-8 conversion error text, empty when none
};
CountScanResult ScanCounts(const std::string& qpath, const ThemeList& themes);

// The question directory as an absolute, normalised path ending with the separator: the form
// in which UnpadQuestPath gives the files below it. The directory as given when it has no
// Windows-1251 form.
std::string absoluteQPath(const std::string& qpath);
// A listed question as the results table records it: its file on disk (UnpadQuestPath) below
// the question directory, that is the theme directory, "\" and the file name, with "\" as the
// separator on every platform. A file outside the directory loses as many leading characters
// as qpath has.
std::string questionBelowQPath(const std::string& qpath, const std::string& entry);
