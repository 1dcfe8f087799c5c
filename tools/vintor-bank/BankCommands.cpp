// vintor-bank commands on the question bank: themes, list, show, ticket, scramble, judge.
#include "base/SystemError.h"
#include "base/Utf8.h"
#include "base/Win1251.h"
#include "core/Bank.h"
#include "core/ConfigUnit.h"
#include "core/Quest.h"
#include "core/Ticket.h"
#include "platform/NativePath.h"
#include "tools/vintor-bank/Cli.h"
#include "tools/vintor-bank/QuestionJson.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>

namespace {

// isBankCommand answers only from this set, so a name that runBankCommand handles but that is
// absent here is not reported as a bank command by isBankCommand.
const std::set<std::string> kBankCommands = {"themes", "list",     "show",      "ticket",
                                             "judge",  "scramble", "unscramble"};

// Command-line text (UTF-8) as Windows-1251; what names it is used in the error message.
std::string toCp1251(const std::string& utf8, const char* what) {
    // The flag starts false, so the text is accepted only when fromUtf8 reports success through
    // it.
    bool ok = false;
    std::string text = win1251::fromUtf8(utf8, &ok);
    if (!ok)
        throw std::runtime_error(std::string(what) + " \"" + utf8 +
                                 "\" содержит символы, которых нет в кодировке Windows-1251");
    return text;
}

void loadConfig(const CliOptions& options) {
    // The name from --config is stored in ConfigName before loadConfigChecked fills Config. An
    // empty failure text means success; any other text is thrown together with the name as typed
    // in UTF-8.
    ConfigName = toCp1251(options.config, "Имя конфигурации");
    const std::string failure = loadConfigChecked(Config);
    if (!failure.empty())
        throw std::runtime_error("Не удаётся открыть конфигурацию \"" + options.config +
                                 "\": " + failure);
}

// A name or path for one line of output: tabs and line ends in it cannot break the line.
std::string printable(const std::string& cp1251) {
    // The Windows-1251 text is turned back into UTF-8 for the terminal, and only then are its
    // control characters escaped.
    return utf8::escapeControls(win1251::toUtf8(cp1251));
}

} // namespace

// Each skipped entry becomes one line on standard error. Unlike printable, entry.name goes to
// escapeControls directly, without a Windows-1251 conversion.
void reportSkipped(const SkippedEntries& skipped) {
    for (const SkippedEntry& entry : skipped)
        std::cerr << "Пропущено: \"" << utf8::escapeControls(entry.name) << "\": " << entry.reason
                  << '\n';
}

// Absolute, so that the files of a ticket can be named below it.
std::string questionDirectory(const CliOptions& options) {
    std::string qpath;
    // --qpath takes precedence. The configuration is loaded only when --qpath is missing, so a
    // configuration that cannot be opened does not stop a call that gives --qpath.
    if (options.qpath) {
        qpath = toCp1251(*options.qpath, "Каталог вопросов");
    } else {
        loadConfig(options);
        qpath = Config.QPath;
    }
    if (qpath.empty())
        throw std::runtime_error("Каталог вопросов не задан: укажите --qpath или QPath "
                                 "конфигурации");
    // absoluteQPath falls back to the directory as given; here the reason is told instead.
    std::error_code ec;
    // A failing absolute() is turned into an error that carries the system code from ec. Only
    // after that check does absoluteQPath build the returned path.
    if (std::filesystem::absolute(toNativePath(qpath), ec).empty() || ec)
        throw std::runtime_error(describeFileError("Не удаётся найти полный путь каталога вопросов",
                                                   toNativePath(qpath), ec.value()));
    return absoluteQPath(qpath);
}

namespace {

int parsePositive(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits of one int. For "12a", from_chars stops at 'a'; "+5" and " 5"
    // are not parsed; "0" and "-3" fail the lower bound; a number beyond int gives
    // result_out_of_range. Each of these is a wrong call, not an error message.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError{};
    return value;
}

} // namespace

const Theme& findTheme(const ThemeList& themes, const std::string& utf8Name) {
    // Names are compared in Windows-1251 with compareRussian, and the first theme that compares
    // equal is returned. If none matches, the error quotes the name as it was typed.
    const std::string name = toCp1251(utf8Name, "Имя темы");
    for (const Theme& theme : themes)
        if (win1251::compareRussian(theme.Name, name) == 0)
            return theme;
    throw std::runtime_error("Тема \"" + utf8Name + "\" не найдена в банке вопросов");
}

namespace {

// The shares of a ticket; a count file that does not convert is reported, the scan goes on.
std::string questionsPerTicket(const std::string& qpath, const ThemeList& themes, bool& failed) {
    // The count error is printed but the shares are still returned, so the caller goes on with
    // them and only its exit code records the failure.
    const CountScanResult counts = ScanCounts(qpath, themes);
    if (!counts.Error.empty()) {
        std::cerr << "Ошибка: " << counts.Error << '\n';
        failed = true;
    }
    return counts.QuestionsPerTicket;
}

int themesCommand(const CliOptions& options) {
    if (!options.arguments.empty())
        throw UsageError{};
    const std::string qpath = questionDirectory(options);
    SkippedEntries skipped;
    const ThemeList themes = ScanThemes(qpath, &skipped);
    bool failed = false;
    const CountScanResult counts = ScanCounts(qpath, themes);
    if (!counts.Error.empty()) {
        std::cerr << "Ошибка: " << counts.Error << '\n';
        failed = true;
    }
    // Entries skipped by the count scan are added to those of the theme scan, so all of them are
    // reported together before the table.
    skipped.insert(skipped.end(), counts.skipped.begin(), counts.skipped.end());
    reportSkipped(skipped);
    for (size_t p = 0; p < themes.size(); ++p)
        std::cout << printable(themes[p].Name) << '\t' << themes[p].Questions.size() << '\t'
                  << int(static_cast<unsigned char>(counts.QuestionsPerTicket[p])) << '\n';
    // Skipped entries alone do not make the exit code a failure; only the count error does.
    return failed ? kExitFailure : kExitOk;
}

int listCommand(const CliOptions& options) {
    if (options.arguments.size() != 1)
        throw UsageError{};
    const std::string qpath = questionDirectory(options);
    const ThemeList themes = ScanThemes(qpath);
    for (const std::string& entry : findTheme(themes, options.arguments[0]).Questions)
        std::cout << printable(entry) << '\n';
    return kExitOk;
}

QuestionList oneFileList(const std::string& utf8Path) {
    // A list holding a single file, so that TQuest::Load with number 1 takes that file.
    return {toCp1251(utf8Path, "Имя файла")};
}

int showCommand(const CliOptions& options) {
    if (!options.theme) {
        if (options.arguments.size() != 1)
            throw UsageError{};
        TQuest quest;
        // Without --theme, the one argument is the path of a question file. It is loaded as
        // question 1 of a one-file list.
        quest.Load(oneFileList(options.arguments[0]), 1, true);
        std::cout << questionJson(quest) << '\n';
        return kExitOk;
    }
    if (options.arguments.size() > 1)
        throw UsageError{};
    const std::string qpath = questionDirectory(options);
    const ThemeList themes = ScanThemes(qpath);
    const QuestionList& questions = findTheme(themes, *options.theme).Questions;
    if (options.arguments.size() == 1) {
        TQuest quest;
        // With --theme, a number N picks the Nth question of the theme, counting from 1. Text that
        // is not a positive int is a wrong call.
        quest.Load(questions, parsePositive(options.arguments[0]), true);
        std::cout << questionJson(quest) << '\n';
        return kExitOk;
    }
    // Every question of the theme; one that fails is reported and the others still shown.
    bool failed = false;
    for (size_t n = 1; n <= questions.size(); ++n) {
        // A fresh TQuest for each n, so a failed Load carries nothing over from the previous
        // question.
        TQuest quest;
        try {
            quest.Load(questions, static_cast<int>(n), true);
            std::cout << questionJson(quest) << '\n';
        } catch (const std::exception& e) {
            std::cerr << "Ошибка: вопрос " << n << ": " << e.what() << '\n';
            failed = true;
        }
    }
    return failed ? kExitFailure : kExitOk;
}

// Start offsets "7,152,13": decimal codes 0..255.
std::string parseStarts(const std::string& text) {
    std::string starts;
    size_t pos = 0;
    // Trace of "7,152,13": items "7", "152" and "13" are read, then pos becomes 9, which is past
    // the size of 8, and the loop stops with three bytes. A trailing comma leaves pos equal to the
    // size, so one more empty item is read and rejected. Empty text gives no codes. Spaces are not
    // trimmed, and code 0 is accepted.
    while (pos <= text.size() && !text.empty()) {
        // When no comma is left, find returns npos and min clamps it to the end of the text, so
        // the last item runs to the end.
        const size_t comma = std::min(text.find(',', pos), text.size());
        const std::string item = text.substr(pos, comma - pos);
        int code = -1;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), code);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || code < 0 ||
            code > 255)
            throw std::runtime_error("Неверное начальное смещение \"" + item +
                                     "\" в --starts: нужны числа от 0 до 255 через запятую");
        starts += static_cast<char>(code);
        pos = comma + 1;
    }
    return starts;
}

int ticketCommand(const CliOptions& options) {
    if (options.arguments.size() != 1)
        throw UsageError{};
    const int n = parsePositive(options.arguments[0]);
    // The ticket number may range only from 1 to 999.
    if (n > 999)
        throw std::runtime_error("Номер билета должен быть от 1 до 999");
    const std::string qpath = questionDirectory(options);
    std::string starts;
    if (options.starts) {
        starts = parseStarts(*options.starts);
    } else {
        // With --qpath, questionDirectory did not load the configuration, so it is loaded here for
        // Starts. Without --qpath, Config is already loaded.
        if (options.qpath)
            loadConfig(options);
        starts = Config.Starts;
    }
    const ThemeList themes = ScanThemes(qpath);
    // One start byte is needed per theme. For example, three themes need three codes in --starts.
    if (starts.size() != themes.size())
        throw std::runtime_error("Начальных смещений билетов " + std::to_string(starts.size()) +
                                 ", а тем в банке вопросов " + std::to_string(themes.size()) +
                                 ": их число должно совпадать (укажите --starts)");
    bool failed = false;
    // A count error makes the exit code a failure, but the ticket is still composed and printed.
    const std::string shares = questionsPerTicket(qpath, themes, failed);
    // Named as the results table names them: the real file below the question directory.
    for (const std::string& entry : ComposeTicket(themes, shares, starts, n))
        std::cout << printable(questionBelowQPath(qpath, entry)) << '\n';
    return failed ? kExitFailure : kExitOk;
}

int judgeCommand(const CliOptions& options) {
    if (options.arguments.size() != 2)
        throw UsageError{};
    TQuest quest;
    quest.Load(oneFileList(options.arguments[0]), 1, true);
    // Prints 1 for a correct answer and 0 otherwise; the exit code is 0 either way. The answer is
    // converted to Windows-1251 before IsCorrect sees it.
    std::cout << (quest.IsCorrect(toCp1251(options.arguments[1], "Ответ")) ? 1 : 0) << '\n';
    return kExitOk;
}

// Each file in turn; a file that fails is reported and the others are still converted.
int scrambleCommand(const CliOptions& options, int direction) {
    if (options.arguments.empty())
        throw UsageError{};
    bool failed = false;
    for (const std::string& file : options.arguments) {
        try {
            // File names go to ScrambleFile in Windows-1251, with the direction of 1 or -1 passed
            // through unchanged.
            ScrambleFile(toCp1251(file, "Имя файла"), direction);
        } catch (const std::exception& e) {
            std::cerr << "Ошибка: " << e.what() << '\n';
            failed = true;
        }
    }
    return failed ? kExitFailure : kExitOk;
}

} // namespace

bool isBankCommand(const std::string& command) {
    return kBankCommands.count(command) > 0;
}

int runBankCommand(const std::string& command, const CliOptions& options) {
    // The options are checked before dispatch: --theme is allowed only with show, --starts only
    // with ticket, and --all only with scramble or unscramble.
    if (options.theme && command != "show")
        throw UsageError{};
    if (options.starts && command != "ticket")
        throw UsageError{};
    if (options.all) {
        if (command != "scramble" && command != "unscramble")
            throw UsageError{};
        // --all hands the whole bank to scrambleBankCommand, which itself rejects any file
        // arguments.
        return scrambleBankCommand(options, command == "scramble" ? 1 : -1);
    }
    if (command == "themes")
        return themesCommand(options);
    if (command == "list")
        return listCommand(options);
    if (command == "show")
        return showCommand(options);
    if (command == "ticket")
        return ticketCommand(options);
    if (command == "judge")
        return judgeCommand(options);
    // Every name not matched above reaches this line. Any name other than "scramble", unscramble
    // included, gets direction -1.
    return scrambleCommand(options, command == "scramble" ? 1 : -1);
}
