// vintor-bank scramble --all and unscramble --all: every question file of the bank converted.
#include "base/Utf8.h"
#include "base/Win1251.h"
#include "core/BankScramble.h"
#include "platform/Console.h"
#include "platform/NativePath.h"
#include "tools/vintor-bank/Cli.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

// Longer theme names are cut, so that the line fits an ordinary terminal and \r can rewrite it.
constexpr size_t kShownNameLength = 50;

size_t codePoints(const std::string& utf8Text) {
    size_t count = 0;
    for (const char c : utf8Text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// One line on standard error, rewritten in place: the theme and "N из M". Only on a terminal;
// a file or a pipe gets nothing.
class ProgressLine : public BankScrambleProgress {
public:
    explicit ProgressLine(size_t total) : total_(total), shown_(standardErrorIsTerminal()) {}
    ~ProgressLine() override { end(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void themeStarted(const Theme& theme) override { show(theme); }
    void fileDone(const Theme& theme, size_t, size_t done, size_t) override {
        done_ = done;
        show(theme);
    }
    // Leaves the last state on its line; what follows starts on a new one.
    void end() {
        if (shown_ && width_ > 0)
            std::cerr << '\n' << std::flush;
        width_ = 0;
    }

private:
    void show(const Theme& theme) {
        if (!shown_)
            return;
        std::string name = theme.Name;
        if (name.size() > kShownNameLength)
            name = name.substr(0, kShownNameLength - 1) + win1251::fromUtf8("…");
        const std::string line = utf8::escapeControls(win1251::toUtf8(name)) + ": " +
                                 std::to_string(done_) + " из " + std::to_string(total_);
        const size_t width = codePoints(line);
        // Blanks over what is left of a longer line before.
        std::cerr << '\r' << line << std::string(width_ > width ? width_ - width : 0, ' ')
                  << std::flush;
        width_ = width;
    }

    size_t total_;
    bool shown_;
    size_t done_ = 0;
    size_t width_ = 0;
};

} // namespace

int scrambleBankCommand(const CliOptions& options, int direction) {
    if (!options.arguments.empty())
        throw UsageError{};
    const std::string qpath = questionDirectory(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(toNativePath(qpath), ec))
        throw std::runtime_error("Каталог вопросов \"" + win1251::toUtf8(qpath) + "\" не найден");
    SkippedEntries skipped;
    const ThemeList themes = ScanThemes(qpath, &skipped);
    reportSkipped(skipped);
    ProgressLine progress(CountQuestionFiles(themes));
    try {
        ScrambleBank(themes, direction, progress);
    } catch (const BankScrambleError&) {
        progress.end(); // the message starts on a line of its own
        throw;
    }
    return kExitOk;
}
