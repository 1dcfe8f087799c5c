// Converting every question file of a bank in place, theme by theme, with the count of files done.
#pragma once

#include "core/Bank.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// The file that stopped a conversion. what() (UTF-8 Russian) names the file and the reason and
// says that the files before it are converted and that file and the later ones unchanged.
class BankScrambleError : public std::runtime_error {
public:
    // file: the real file (Windows-1251); reason: UTF-8 Russian.
    BankScrambleError(const std::string& file, const std::string& reason, int direction);
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The files of a whole bank: every listed entry of every theme.
size_t CountQuestionFiles(const ThemeList& themes);

// Converts the theme's files in list order with ScrambleFile on UnpadQuestPath of each entry.
// After every file, rewritten or already in the wanted form, fileDone gets the number of the
// theme's files done so far. The first file that fails ends the theme with BankScrambleError;
// the later files are not opened.
void ScrambleThemeFiles(const Theme& theme, int direction,
                        const std::function<void(size_t doneInTheme)>& fileDone);

// Where a conversion of the whole bank stands, told as it goes.
class BankScrambleProgress {
public:
    virtual ~BankScrambleProgress() = default;
    virtual void themeStarted(const Theme& theme) = 0;
    // done counts the files of the whole bank, total is CountQuestionFiles.
    virtual void fileDone(const Theme& theme, size_t doneInTheme, size_t done, size_t total) = 0;
};

// Every theme in the order of the list, as ScrambleThemeFiles; the first failing file ends the
// whole conversion with BankScrambleError.
void ScrambleBank(const ThemeList& themes, int direction, BankScrambleProgress& progress);
