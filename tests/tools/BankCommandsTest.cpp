// vintor-bank's bank commands, run as a program on a small bank written here.
#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "platform/NativePath.h"
#include "support/ChildProcess.h"
#include "support/EscapedText.h"
#include "support/QuestionFileText.h"
#include "support/TempDir.h"
#include "support/TempRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The platform's path separator as a one-character string, for building paths the way the program
// prints them.
const std::string kSeparator(1, kPathSeparator);

// Splits output at each newline; a trailing newline adds no empty last line, so three printed
// questions give three lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Each test gets its own registry and its own directory holding a small question bank, so the
// program never touches a real configuration.
class BankCommands : public ::testing::Test {
protected:
    // Сигналы gets questions 1, 2 and 10 plus 3.num; тормоза gets one question and no count file;
    // Пустая only 0.num. The expected themes output lists neither .old nor null.bmp.
    void SetUp() override {
        write("null.bmp", "BM");
        // The lines after the answer "2" and reference "ИСИ" are the text, whose two lines show
        // joined by \r, and the variants, separated by empty lines.
        write("Сигналы/1.tmq", question({"Текст", "", "2", "ИСИ", "", "Что означает",
                                         "красный огонь?", "", "Путь свободен", "", "Стой"}));
        // A non-empty second line, "Порядок", makes this question ordered: its answer "2 1" only
        // counts in that order.
        write("Сигналы/2.tmq", question({"Текст", "Порядок", "2 1", "ИСИ", "", "Порядок?", "",
                                         "Второе", "", "Первое"}));
        write("Сигналы/10.tmq", question({"Текст", "", "1", "ИСИ", "", "Вопрос 10", "", "Да"}));
        write("Сигналы/10.jpg", "JPG");
        write("Сигналы/3.num", "");
        // The text holds a quote and a trailing backslash, so show has both to escape.
        write("тормоза/5.tmq", question({"Текст", "", "1 3", "ПТЭ", "", "Кран \"№ 395\"\\", "", "a",
                                         "", "b", "", "c"}));
        dir.makeDirectory("bank/.old");
        dir.makeDirectory("bank/Пустая");
        write("Пустая/0.num", "");
    }

    // A file of the bank by its UTF-8 name below the question directory ("/" between names).
    std::filesystem::path native(const std::string& name) const {
        // Names are converted to Windows-1251 before becoming a native path, the form the bank's
        // files have on disk.
        return dir.path() / toNativePath(win1251::fromUtf8("bank/" + name));
    }
    // The same for a name that may have no Windows-1251 form.
    std::filesystem::path nativeUtf8(const std::string& name) const {
        // Building the path from a u8string lets a test create names with characters Windows-1251
        // lacks, such as 信号.
        const std::u8string utf8(name.begin(), name.end());
        return dir.path() / "bank" / std::filesystem::path(utf8);
    }
    void write(const std::string& name, const std::string& bytes) const {
        dir.write("bank/" + name, bytes);
    }
    std::string read(const std::string& name) const { return readWholeFile(native(name)); }

    // The path of a bank file as the program names it: UTF-8, the system's separator.
    std::string in(const std::string& theme, const std::string& file) const {
        // The bank path already ends with the separator, so in("Сигналы", "1.tmq") is the bank
        // path, the theme, one separator and the file name.
        return bank + theme + kSeparator + file;
    }

    ProcessResult run(const std::vector<std::string>& arguments,
                      const std::filesystem::path& workingDirectory = {}) const {
        // No standard input; an empty working directory leaves the child in the test's own.
        return runProcess(VINTOR_BANK, arguments, {}, workingDirectory);
    }
    ProcessResult runInBank(std::vector<std::string> arguments) const {
        // The option goes before the command, so each command runs on this bank.
        arguments.insert(arguments.begin(), {"--qpath", bank});
        return run(arguments);
    }

    // store is declared first, so it exists before dir and bank and is destroyed after them; bank
    // is computed from dir, which must therefore stay declared before it.
    TempRegistry store;
    TempDir dir;
    // The question directory: UTF-8, ending with the separator.
    const std::string bank = win1251::toUtf8(dir.qpath()) + "bank" + kSeparator;
};

TEST_F(BankCommands, ThemesListsNameCountAndShare) {
    const ProcessResult r = runInBank({"themes"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_EQ(r.out, "Пустая\t0\t0\nСигналы\t3\t3\nтормоза\t1\t1\n");
}

// With x.num as its only count file, Сигналы is still listed with 3 questions but 1 in the last
// column, the conversion error goes to standard error, and the exit code is 1.
TEST_F(BankCommands, ThemesReportsACountFileThatDoesNotConvert) {
    write("Сигналы/x.num", "");
    std::filesystem::remove(native("Сигналы/3.num"));
    const ProcessResult r = runInBank({"themes"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_EQ(r.out, "Пустая\t0\t0\nСигналы\t3\t1\nтормоза\t1\t1\n");
    EXPECT_THAT(r.err, HasSubstr("\"x\" не является целым числом"));
}

// A question directory without the final separator, or "bank" relative to the working directory,
// gives the same themes as the full path; the option also works after the command.
TEST_F(BankCommands, QuestionDirectoryWithoutSeparatorOrRelative) {
    const std::string withoutSeparator = bank.substr(0, bank.size() - 1);
    EXPECT_EQ(run({"themes", "--qpath", withoutSeparator}).out, runInBank({"themes"}).out);
    EXPECT_EQ(run({"--qpath", "bank", "themes"}, dir.path()).out, runInBank({"themes"}).out);
}

// The theme is found regardless of letter case, and file numbers are padded to eight digits: 1
// becomes 00000001.tmq, listed in the order 1, 2, 10.
TEST_F(BankCommands, ListGivesPaddedEntriesOfATheme) {
    const ProcessResult r = runInBank({"list", "СИГНАЛЫ"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_EQ(r.out, in("Сигналы", "00000001.tmq") + "\n" + in("Сигналы", "00000002.tmq") + "\n" +
                         in("Сигналы", "00000010.tmq") + "\n");
}

TEST_F(BankCommands, UnknownThemeFails) {
    const ProcessResult r = runInBank({"list", "Связь"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_THAT(r.err, StartsWith("Ошибка: Тема \"Связь\" не найдена"));
}

TEST_F(BankCommands, ShowPrintsTheQuestionAsJson) {
    // A question named by its path; 10.jpg beside 10.tmq becomes its Picture.
    const ProcessResult r = run({"show", in("Сигналы", "10.tmq")});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_EQ(r.out, "{\"Index\":1,\"Ordered\":false,\"Picture\":\"" +
                         escaped(in("Сигналы", "10.jpg")) +
                         "\",\"Answer\":\"1\",\"Reference\":\"ИСИ\",\"Text\":"
                         "\"Вопрос 10\",\"Variants\":[\" 1. Да\"]}\n");
}

TEST_F(BankCommands, ShowEscapesQuotesBackslashesAndKeepsCr) {
    const ProcessResult r = runInBank({"show", "--theme", "Тормоза", "1"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    EXPECT_EQ(r.out, "{\"Index\":1,\"Ordered\":false,\"Picture\":\"\",\"Answer\":\"1 3\","
                     "\"Reference\":\"ПТЭ\",\"Text\":\"Кран \\\"№ 395\\\"\\\\\","
                     "\"Variants\":[\" 1. a\",\" 2. b\",\" 3. c\"]}\n");

    const ProcessResult multiline = runInBank({"show", "--theme", "Сигналы", "1"});
    EXPECT_THAT(multiline.out, HasSubstr("\"Text\":\"Что означает\\rкрасный огонь?\""));
}

// Numbered in file order, 4.tmq is question 3 and fails for having only one line, 07.tmq is
// question 4 and fails too, and 10.tmq becomes question 5: three lines print, two errors, exit
// code 1.
TEST_F(BankCommands, ShowThemePrintsEveryQuestionAndReportsTheOnesThatFail) {
    write("Сигналы/4.tmq", question({"Текст"}));
    write("Сигналы/07.tmq", question({"Текст", "", "1"})); // listed, but 7.tmq does not exist
    const ProcessResult r = runInBank({"show", "--theme", "Сигналы"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    const std::vector<std::string> shownLines = lines(r.out);
    ASSERT_EQ(shownLines.size(), 3u) << shown(r);
    EXPECT_THAT(shownLines[0], StartsWith("{\"Index\":1,"));
    EXPECT_THAT(shownLines[1], StartsWith("{\"Index\":2,\"Ordered\":true,"));
    EXPECT_THAT(shownLines[2], StartsWith("{\"Index\":5,"));
    EXPECT_THAT(r.err, HasSubstr("вопрос 3:"));
    EXPECT_THAT(r.err, HasSubstr("вопрос 4:"));
}

// Сигналы has three questions, so 4 is out of range.
TEST_F(BankCommands, ShowNumberOutsideTheThemeFails) {
    const ProcessResult r = runInBank({"show", "--theme", "Сигналы", "4"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_THAT(r.err, StartsWith("Ошибка: "));
}

TEST_F(BankCommands, TicketNamesTheRealFilesBelowTheQuestionDirectory) {
    // Shares 0, 3 and 1. With offset 2, ticket 2 takes positions 1, 2, 0 of Сигналы; with
    // offset 1, ticket 3 takes positions 0, 1, 2.
    const ProcessResult r = runInBank({"ticket", "2", "--starts", "9,2,200"});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    // A backslash between theme and file name on every platform, as the results table has it.
    EXPECT_EQ(r.out, "Сигналы\\2.tmq\nСигналы\\10.tmq\nСигналы\\1.tmq\nтормоза\\5.tmq\n");
    EXPECT_EQ(runInBank({"ticket", "3", "--starts", "9,1,200"}).out,
              "Сигналы\\1.tmq\nСигналы\\2.tmq\nСигналы\\10.tmq\nтормоза\\5.tmq\n");
}

// The number of offsets has to equal the three themes, an empty list counting as zero; each offset
// has to be a number from 0 to 255.
TEST_F(BankCommands, TicketRefusesOffsetsThatDoNotMatchTheThemes) {
    for (const char* starts : {"1,2", "1,2,3,4", ""}) {
        const ProcessResult r = runInBank({"ticket", "1", "--starts", starts});
        EXPECT_EQ(r.exitCode, 1) << shown(r);
        EXPECT_THAT(r.err, HasSubstr("а тем в банке вопросов 3"));
        EXPECT_EQ(r.out, "");
    }
    for (const char* starts : {"1,x,3", "1,256,3", "1,,3", "1,-1,3"}) {
        const ProcessResult r = runInBank({"ticket", "1", "--starts", starts});
        EXPECT_EQ(r.exitCode, 1) << shown(r);
        EXPECT_THAT(r.err, HasSubstr("Неверное начальное смещение"));
    }
    EXPECT_EQ(store.read(), "") << "the registry was written";
}

TEST_F(BankCommands, WrongCallsPrintTheUsage) {
    // Each call is malformed: a ticket number 0 or x, list without a theme, judge without an
    // answer, scramble without files, --starts outside ticket, and list with both a theme and
    // --theme; each gets exit code 2 and the usage text.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"ticket", "0", "--starts", "1,1,1"},
                                               {"ticket", "x"},
                                               {"list"},
                                               {"judge", "a"},
                                               {"scramble"},
                                               {"themes", "--starts", "1"},
                                               {"list", "a", "--theme", "b"}}) {
        const ProcessResult r = runInBank(arguments);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments) << shown(r);
        EXPECT_THAT(r.err, StartsWith("Использование:"));
    }
}

TEST_F(BankCommands, ConfigurationGivesQuestionDirectoryAndOffsetsAndIsNotWritten) {
    // Starts holds the codes 9, 2 and 200, as UTF-16LE text.
    store.write("Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо\\Config]\r\n"
                "\"QPath\"=\"" +
                escaped(bank) +
                "\"\r\n"
                "\"Starts\"=hex(1):09,00,02,00,c8,00,00,00\r\n");
    // Taken right after the write, so the check at the end catches any change the commands below
    // make.
    const std::string before = store.read();
    // Without --qpath the question directory is the configuration's QPath, which is this bank.
    const ProcessResult themes = run({"themes", "--config", "Депо"});
    ASSERT_EQ(themes.exitCode, 0) << shown(themes);
    EXPECT_EQ(themes.out, runInBank({"themes"}).out);
    const ProcessResult ticket = run({"--config", "Депо", "ticket", "2"});
    ASSERT_EQ(ticket.exitCode, 0) << shown(ticket);
    EXPECT_EQ(ticket.out, runInBank({"ticket", "2", "--starts", "9,2,200"}).out);
    // --qpath with the offsets of the configuration.
    EXPECT_EQ(runInBank({"--config", "Депо", "ticket", "2"}).out, ticket.out);
    EXPECT_EQ(store.read(), before);
    // A configuration without offsets has none for the three themes.
    const ProcessResult fresh = runInBank({"--config", "Новая", "ticket", "1"});
    EXPECT_EQ(fresh.exitCode, 1) << shown(fresh);
    EXPECT_THAT(fresh.err, HasSubstr("Начальных смещений билетов 0, а тем в банке вопросов 3"));
}

// The ordered question accepts "2 1" but not "1 2"; the unordered one accepts its variants 1 and 3
// in either order and with a comma, but not a part of them or nothing. Each verdict prints with
// exit code 0.
TEST_F(BankCommands, JudgePrintsOneForACorrectAnswer) {
    const std::string ordered = in("Сигналы", "2.tmq");
    const std::string unordered = in("тормоза", "5.tmq");
    const struct {
        std::string file;
        const char* answer;
        const char* expected;
    } cases[] = {{ordered, "2 1", "1\n"},   {ordered, "1 2", "0\n"}, {unordered, "3 1", "1\n"},
                 {unordered, "1,3", "1\n"}, {unordered, "1", "0\n"}, {unordered, "", "0\n"}};
    for (const auto& c : cases) {
        const ProcessResult r = run({"judge", c.file, c.answer});
        EXPECT_EQ(r.exitCode, 0) << shown(r);
        EXPECT_EQ(r.out, c.expected) << c.answer;
    }
}

// A scrambled file starts with "Шифр" and a CRLF line, and show still reads it; scrambling again
// changes nothing, and unscramble brings back the original bytes.
TEST_F(BankCommands, ScrambleAndUnscrambleRoundTrip) {
    const std::string before = read("Сигналы/1.tmq");
    ASSERT_EQ(run({"scramble", in("Сигналы", "1.tmq"), in("Сигналы", "2.tmq")}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq").substr(0, 6), win1251::fromUtf8("Шифр\r\n"));
    EXPECT_NE(read("Сигналы/1.tmq"), before);
    const ProcessResult shownQuestion = run({"show", in("Сигналы", "1.tmq")});
    EXPECT_THAT(shownQuestion.out, HasSubstr("\"Text\":\"Что означает\\rкрасный огонь?\""));
    const std::string scrambled = read("Сигналы/1.tmq");
    ASSERT_EQ(run({"scramble", in("Сигналы", "1.tmq")}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq"), scrambled);
    ASSERT_EQ(run({"unscramble", in("Сигналы", "1.tmq")}).exitCode, 0);
    EXPECT_EQ(read("Сигналы/1.tmq"), before);
}

TEST_F(BankCommands, ScrambleRefusesAFileItWouldDamageAndGoesOnWithTheOthers) {
    std::string bad = question({"Текст", "", "1", "Справка", "", "Вопрос", "", "Да"});
    // Counting the template's lines, Текст is 1 and Да is 8, which is the line the error has to
    // name.
    bad.insert(bad.find(win1251::fromUtf8("Да")), "\x8A"); // scrambles to LF
    write("Сигналы/20.tmq", bad);
    const std::string good = read("Сигналы/1.tmq");
    // The refused file stays as it was, 1.tmq after it is still scrambled, and the failure makes
    // the exit code 1.
    const ProcessResult r = run({"scramble", in("Сигналы", "20.tmq"), in("Сигналы", "1.tmq")});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_THAT(r.err, HasSubstr("20.tmq"));
    EXPECT_THAT(r.err, HasSubstr("строку 8"));
    EXPECT_EQ(read("Сигналы/20.tmq"), bad);
    EXPECT_NE(read("Сигналы/1.tmq"), good);
}

TEST_F(BankCommands, ThemesTellWhatWasSkippedAndEscapeControlCharacters) {
    // 信号 has no Windows-1251 form and the fullwidth digit in the count file's name neither, so
    // both are skipped with a message.
    std::filesystem::create_directories(nativeUtf8("信号"));
    std::filesystem::create_directories(native("сигналы"));
    writeFileAtomically(nativeUtf8("Сигналы/\uff13.num"), "");
    // Windows allows no control characters in names, and its file system ignores letter case.
    std::error_code noControlNames;
    std::filesystem::create_directories(native("Новая\tтема\nвторая строка"), noControlNames);
    // If СИГНАЛЫ does not resolve to the existing Сигналы, the file system tells letter case
    // apart, so сигналы is a second directory and is reported as a clash.
    const bool caseSensitive = !std::filesystem::exists(native("СИГНАЛЫ"));
    const ProcessResult r = runInBank({"themes"});
    EXPECT_EQ(r.exitCode, 0) << shown(r);
    // Where the name with a tab and a newline could be created, its theme is listed with both
    // escaped, 0 questions and 1 in the last column.
    EXPECT_EQ(r.out, std::string(noControlNames ? "" : "Новая\\tтема\\nвторая строка\t0\t1\n") +
                         "Пустая\t0\t0\nСигналы\t3\t3\nтормоза\t1\t1\n");
    std::vector<std::string> told = {
        "Пропущено: \"信号\": папка не стала темой: в имени есть символы, которых нет в "
        "кодировке Windows-1251\n",
        "Пропущено: \"Сигналы" + kSeparator +
            "\uff13.num\": не файл числа вопросов: в имени есть символы"};
    if (caseSensitive)
        told.push_back("Пропущено: \"сигналы\": папка не стала темой: тема \"Сигналы\" называется "
                       "так же");
    for (const std::string& line : told)
        EXPECT_THAT(r.err, HasSubstr(line)) << shown(r);
}

TEST_F(BankCommands, WhatIsNoQuestionFileIsRefusedInRussianNamingIt) {
    std::string many = question({"Текст", "", "1", "ИСИ", "", "Вопрос"});
    // The template ends with the text, so 256 variants are added: one more than the 255 allowed.
    for (int k = 0; k < 256; ++k)
        many += "\r\nВариант\r\n";
    write("Сигналы/30.tmq", many);
    // One byte over 1 MiB, just past the size limit.
    write("Сигналы/31.tmq", std::string(1024 * 1024 + 1, 'x'));
    const struct {
        std::string file;
        std::string message;
    } cases[] = {
        {in("Сигналы", "30.tmq"),
         "Ошибка: В файле вопроса \"" + in("Сигналы", "30.tmq") + "\" больше 255 вариантов ответа"},
        {in("Сигналы", "31.tmq"),
         "Ошибка: Не удаётся прочитать файл \"" + in("Сигналы", "31.tmq") + "\": файл больше 1 МБ"},
        {bank, "Ошибка: Не удаётся прочитать файл \"" + bank + "\": это каталог"},
    };
    // Each refusal is in Russian and names the file, with exit code 1 and nothing on standard
    // output.
    for (const auto& c : cases) {
        const ProcessResult r = run({"show", c.file});
        EXPECT_EQ(r.exitCode, 1) << shown(r);
        EXPECT_THAT(r.err, StartsWith(c.message)) << shown(r);
        EXPECT_EQ(r.out, "") << shown(r);
    }
}

TEST_F(BankCommands, ScrambleRefusesANulWithTextAfterItAndLeavesTheFile) {
    std::string withNul = question({"Текст", "", "1", "ИСИ", "", "Вопрос", "", "Да"});
    withNul.insert(withNul.find(win1251::fromUtf8("Вопрос")), 1, '\0');
    write("Сигналы/40.tmq", withNul);
    const ProcessResult r = run({"scramble", bank + "Сигналы/40.tmq"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_THAT(r.err, HasSubstr("40.tmq\" не изменён: в строке 6 есть нулевой байт"));
    EXPECT_EQ(read("Сигналы/40.tmq"), withNul);
}

TEST_F(BankCommands, MissingFileIsReportedInRussian) {
    const ProcessResult r = run({"show", in("Сигналы", "99.tmq")});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    EXPECT_THAT(r.err, StartsWith("Ошибка: Не удаётся открыть файл"));
}

} // namespace
