/*
 * Converts the question files of a bank in place, one theme at a time, and turns the first failure
 * into a BankScrambleError whose message says where the conversion stopped. ScrambleBank counts
 * the listed files first, then runs ScrambleThemeFiles for each theme. A lambda keeps a bank-wide
 * count next to each theme's own count and passes both to the progress object. Files converted
 * before a failure stay converted.
 */
#include "core/BankScramble.h"

#include "base/Win1251.h"
#include "core/Quest.h"

namespace {

// A direction of 1 words the message as scrambling; any other value words it as unscrambling. The
// Windows-1251 file name is turned into UTF-8 so that the whole message is UTF-8.
std::string stopMessage(const std::string& file, const std::string& reason, int direction) {
    const bool scrambling = direction == 1;
    std::string message = scrambling ? "Шифрование" : "Дешифрование";
    message += " остановлено на файле \"";
    message += win1251::toUtf8(file);
    message += "\".\n";
    message += reason;
    message += "\nФайлы перед ним ";
    message += scrambling ? "зашифрованы" : "расшифрованы";
    message += ", этот файл и следующие остались без изменений.";
    return message;
}

} // namespace

BankScrambleError::BankScrambleError(const std::string& file, const std::string& reason,
                                     int direction)
    : std::runtime_error(stopMessage(file, reason, direction)), file_(file) {}

size_t CountQuestionFiles(const ThemeList& themes) {
    size_t total = 0;
    for (const Theme& theme : themes)
        total += theme.Questions.size();
    return total;
}

void ScrambleThemeFiles(const Theme& theme, int direction,
                        const std::function<void(size_t doneInTheme)>& fileDone) {
    size_t done = 0;
    for (const std::string& entry : theme.Questions) {
        // file starts as the listed entry so that a failure inside UnpadQuestPath still names a
        // file; once unpadding succeeds, errors name the real path.
        std::string file = entry;
        try {
            file = UnpadQuestPath(entry);
            ScrambleFile(file, direction);
        } catch (const ListIndexError&) {
            // The only line ScrambleFile can miss is the first: the file has no text at all.
            throw BankScrambleError(file, "Файл пуст.", direction);
        } catch (const std::exception& error) {
            throw BankScrambleError(file, error.what(), direction);
        }
        // Reached only when the file succeeded, so doneInTheme runs 1, 2 and so on up to the
        // theme's size; a throw skips it.
        fileDone(++done);
    }
}

void ScrambleBank(const ThemeList& themes, int direction, BankScrambleProgress& progress) {
    // The total is fixed before any file is touched, so every fileDone call reports against the
    // same total.
    const size_t total = CountQuestionFiles(themes);
    size_t done = 0;
    for (const Theme& theme : themes) {
        progress.themeStarted(theme);
        ScrambleThemeFiles(theme, direction, [&](size_t doneInTheme) {
            // done is captured by reference and carries over between themes. With themes of 2 and
            // 3 files, the second theme's first file reports doneInTheme 1 and done 3.
            progress.fileDone(theme, doneInTheme, ++done, total);
        });
    }
}
