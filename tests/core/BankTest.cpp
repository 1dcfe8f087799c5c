/*
 * Checks how a question bank on disk becomes lists. ListQuestionFiles turns the numbered .tmq
 * files of one theme directory into padded, sorted entries. ScanThemes finds the theme directories
 * with their questions and can report what it skipped. ScanCounts gives each theme one count byte
 * taken from its .num file. questionBelowQPath shows an entry relative to the bank. Each test
 * builds its own bank in a fresh TempDir, so no test sees another's files.
 */
#include "core/Bank.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// A small question file with CRLF line ends; every listed file gets the same bytes, and
// TQuest::Load accepts them, as the test of 0.tmq and 3.tmq shows.
const std::string kQuestion = cp("Текст\r\n\r\n1\r\nСправка\r\n\r\nВопрос\r\n\r\nДа\r\n");

// The file names of a question list, without the directory.
std::vector<std::string> fileNames(const QuestionList& list, const std::string& directory) {
    std::vector<std::string> names;
    for (const std::string& entry : list) {
        // An entry outside the directory is reported, yet still cut at the directory's length, so
        // the name comparison that follows fails as well.
        EXPECT_EQ(entry.compare(0, directory.size(), directory), 0) << entry;
        names.push_back(entry.substr(directory.size()));
    }
    return names;
}

// Each test gets a fresh directory and looks only at the theme "Сигналы" below it.
class ListingTest : public ::testing::Test {
protected:
    QuestionList list() const { return ListQuestionFiles(dir.qpath(), cp("Сигналы")); }
    // The prefix that every entry of the theme carries: the bank directory, the theme and one
    // separator.
    std::string directory() const { return dir.qpath() + cp("Сигналы") + kPathSeparator; }
    void add(const std::string& name) const { dir.write("Сигналы/" + name, kQuestion); }

    TempDir dir;
};

TEST_F(ListingTest, NumbersArePaddedAndSortedByFileName) {
    // Numbers up to eight digits are padded with zeros, so 2 and 10 sort as 00000002 and 00000010.
    // The nine-digit 123456789.tmq is not padded and sorts as text, before 99999999.tmq because
    // '1' is less than '9'.
    for (const char* name : {"10.tmq", "2.tmq", "99999999.tmq", "1.tmq", "123456789.tmq"})
        add(name);
    // Up to eight digits in numeric order; a longer number stands where its digits sort.
    EXPECT_EQ(fileNames(list(), directory()),
              (std::vector<std::string>{"00000001.tmq", "00000002.tmq", "00000010.tmq",
                                        "123456789.tmq", "99999999.tmq"}));
}

TEST_F(ListingTest, LeadingZerosGiveOneEntryThatOpensTheUnpaddedFile) {
    // 5.tmq and 05.tmq both pad to 00000005.tmq, so only one entry is listed.
    add("5.tmq");
    add("05.tmq");
    const QuestionList questions = list();
    ASSERT_EQ(fileNames(questions, directory()), std::vector<std::string>{"00000005.tmq"});
    // Unpadding the entry removes its zeros, so it opens 5.tmq and 05.tmq is never read.
    EXPECT_EQ(UnpadQuestPath(questions[0]), directory() + "5.tmq");
}

TEST_F(ListingTest, OnlyNumberedFilesAreListed) {
    for (const char* name : {"0.tmq", "3.tmq", "readme.tmq", "12a.tmq", "-4.tmq", "+4.tmq",
                             " 4.tmq", "4.TMQ", "4.tmq.bak", "9999999999.tmq", "5.jpg", "6.num"})
        add(name);
    // A directory named like a question file is not listed either.
    dir.makeDirectory("Сигналы/7.tmq");
    const QuestionList questions = list();
    EXPECT_EQ(fileNames(questions, directory()),
              (std::vector<std::string>{"00000000.tmq", "00000003.tmq"}));
    // 0.tmq is listed, but its entry names the file ".tmq", which does not exist.
    TQuest quest;
    // The second argument counts entries from one: 1 is the entry of 0.tmq and 2 is that of 3.tmq.
    EXPECT_THROW(quest.Load(questions, 1, true), FileError);
    EXPECT_NO_THROW(quest.Load(questions, 2, true));
}

TEST_F(ListingTest, MissingThemeDirectoryGivesAnEmptyList) {
    // A missing theme directory raises no error.
    EXPECT_TRUE(list().empty());
}

TEST_F(ListingTest, AListedFileWhoseUnpaddedNameIsMissingFailsOnlyOnLoad) {
    // 05.tmq is listed as 00000005.tmq, but unpadding names 5.tmq, which does not exist, so the
    // listing succeeds and only Load fails.
    add("05.tmq");
    const QuestionList questions = list();
    ASSERT_EQ(questions.size(), 1u);
    TQuest quest;
    EXPECT_THROW(quest.Load(questions, 1, true), FileError);
}

// Digits come first, then Latin names without regard to case (alpha before Brakes). Ё is its own
// letter after Е, so Ёлки follows Ель. Lower-case яблоки comes last. The hidden .old directory and
// the plain files are not themes, and a theme with no questions is still listed.
TEST(ScanThemes, ListsDirectoriesInRussianOrderWithTheirQuestions) {
    TempDir dir;
    for (const char* theme :
         {"Ёлки", "яблоки", "Елки", "Жезл", "Brakes", "2 Связь", "alpha", "Ель"})
        dir.makeDirectory(theme);
    dir.write("Жезл/1.tmq", kQuestion);
    dir.write("Жезл/2.tmq", kQuestion);
    dir.makeDirectory(".old");
    dir.write(".old/1.tmq", kQuestion);
    dir.write("null.bmp", "BM");
    dir.write("notes.txt", "x");

    const ThemeList themes = ScanThemes(dir.qpath());
    std::vector<std::string> names;
    for (const Theme& theme : themes)
        names.push_back(win1251::toUtf8(theme.Name));
    EXPECT_EQ(names, (std::vector<std::string>{"2 Связь", "alpha", "Brakes", "Елки", "Ель", "Ёлки",
                                               "Жезл", "яблоки"}));
    // Index 6 is Жезл in the order checked above.
    EXPECT_EQ(themes[6].Questions, ListQuestionFiles(dir.qpath(), cp("Жезл")));
    EXPECT_EQ(themes[6].Questions.size(), 2u);
    EXPECT_TRUE(themes[0].Questions.empty());
}

TEST(ScanThemes, ThemesDifferingOnlyInCaseGiveOneTheme) {
    TempDir dir;
    dir.makeDirectory("сигналы");
    dir.makeDirectory("Сигналы");
    // Fewer than two entries means the second directory landed on the first.
    if (std::distance(std::filesystem::directory_iterator(dir.path()), {}) < 2)
        GTEST_SKIP() << "the file system ignores letter case: there is one directory";
    const ThemeList themes = ScanThemes(dir.qpath());
    ASSERT_EQ(themes.size(), 1u);
    // The theme keeps the name "Сигналы", not "сигналы".
    EXPECT_EQ(themes[0].Name, cp("Сигналы"));
}

TEST(ScanThemes, NamesWithoutAWindows1251FormAreSkipped) {
    TempDir dir;
    dir.makeDirectory("Тормоза");
    std::filesystem::create_directories(dir.path() / u8"信号");
    dir.write("Тормоза/1.tmq", kQuestion);
    // A file name with a character outside Windows-1251 drops out of the theme's questions.
    std::ofstream(dir.path() / toNativePath(cp("Тормоза")) / u8"2\u4e00.tmq") << "x";
    const ThemeList themes = ScanThemes(dir.qpath());
    ASSERT_EQ(themes.size(), 1u);
    EXPECT_EQ(themes[0].Name, cp("Тормоза"));
    EXPECT_EQ(themes[0].Questions.size(), 1u);
}

TEST(ScanThemes, SkippedFoldersAndFilesAreToldWithTheirReasons) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / u8"信号");
    dir.makeDirectory("сигналы");
    dir.makeDirectory("Сигналы");
    dir.write("Тормоза/1.tmq", kQuestion);
    std::ofstream(dir.path() / toNativePath(cp("Тормоза")) / u8"2\u4e00.tmq") << "x";
    std::ofstream(dir.path() / toNativePath(cp("Тормоза")) / u8"\uff13.num") << "";
    dir.makeDirectory("Тормоза/4.num");
    dir.makeDirectory("Тормоза/7.tmq"); // a directory is no question, as ever without a word
    dir.makeDirectory(".old");          // nor is a hidden folder a theme

    SkippedEntries skipped;
    const ThemeList themes = ScanThemes(dir.qpath(), &skipped);
    // Тормоза plus one of the two сигналы folders; 信号 and the hidden .old are not themes.
    ASSERT_EQ(themes.size(), 2u);
    const CountScanResult counts = ScanCounts(dir.qpath(), themes);
    // Neither theme has a usable count file, so each gets 1, as "b-none" does in ScanCounts below.
    EXPECT_EQ(counts.QuestionsPerTicket, "\x01\x01");
    skipped.insert(skipped.end(), counts.skipped.begin(), counts.skipped.end());

    std::vector<std::string> told;
    for (const SkippedEntry& entry : skipped)
        told.push_back(entry.name + " | " + entry.reason);
    // Sorted, so the order in which skipped entries are reported does not matter.
    std::sort(told.begin(), told.end());
    const std::string noForm = "в имени есть символы, которых нет в кодировке Windows-1251";
    const std::string sep(1, kPathSeparator);
    // In the byte order of UTF-8, which the sort gives: three Тормоза lines, then сигналы, then
    // 信号. The erase below therefore removes the сигналы line at index 3.
    std::vector<std::string> expected = {
        "Тормоза" + sep + "2\u4e00.tmq | не вопрос: " + noForm,
        "Тормоза" + sep + "4.num | не файл числа вопросов: это не обычный файл",
        "Тормоза" + sep + "\uff13.num | не файл числа вопросов: " + noForm,
        "сигналы | папка не стала темой: тема \"Сигналы\" называется так же, "
        "если не различать строчные и заглавные буквы",
        "信号 | папка не стала темой: " + noForm,
    };
    // Where the file system itself ignores letter case, "сигналы" and "Сигналы" are one folder.
    if (std::filesystem::exists(dir.path() / toNativePath(cp("СИГНАЛЫ"))))
        expected.erase(expected.begin() + 3);
    EXPECT_EQ(told, expected);
}

TEST(ScanThemes, SkippedEntriesAreDescribedInOneMessage) {
    const SkippedEntries skipped = {
        {"Связь\tновая", "причина 1"}, {"Тормоза/5.tmq", "причина 2"}, {"Третья", "причина 3"}};
    // An empty list gives no heading at all.
    EXPECT_EQ(describeSkipped({}), "");
    // With a limit of 2, the first two entries are quoted, a tab shown as \t. The rest are
    // counted: here one more.
    EXPECT_EQ(describeSkipped(skipped, 2), "В банке вопросов пропущено:\n"
                                           "\"Связь\\tновая\": причина 1\n"
                                           "\"Тормоза/5.tmq\": причина 2\n"
                                           "... и ещё 1");
}

TEST(ScanThemes, SymbolicLinksCountAsWhatTheyPointTo) {
    TempDir dir;
    TempDir elsewhere;
    elsewhere.write("Связь/4.tmq", kQuestion);
    std::error_code ec;
    std::filesystem::create_directory_symlink(elsewhere.path() / toNativePath(cp("Связь")),
                                              dir.path() / toNativePath(cp("Связь")), ec);
    if (ec)
        GTEST_SKIP() << "the system makes no symbolic links here: " << ec.message();
    dir.write("Тормоза/1.tmq", kQuestion);
    // A link to a file lists as 2.tmq, a link to a directory (Связь) becomes a theme, and the
    // directory link named 3.tmq is not a question.
    std::filesystem::create_symlink(dir.path() / toNativePath(cp("Тормоза")) / "1.tmq",
                                    dir.path() / toNativePath(cp("Тормоза")) / "2.tmq");
    std::filesystem::create_directory_symlink(elsewhere.path(),
                                              dir.path() / toNativePath(cp("Тормоза")) / "3.tmq");
    const ThemeList themes = ScanThemes(dir.qpath());
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(fileNames(themes[0].Questions, dir.qpath() + cp("Связь") + kPathSeparator),
              std::vector<std::string>{"00000004.tmq"});
    EXPECT_EQ(fileNames(themes[1].Questions, dir.qpath() + cp("Тормоза") + kPathSeparator),
              (std::vector<std::string>{"00000001.tmq", "00000002.tmq"}));
}

TEST(ScanThemes, MissingQuestionDirectoryGivesNoThemes) {
    TempDir dir;
    EXPECT_TRUE(ScanThemes(dir.qpath() + "absent" + kPathSeparator).empty());
}

TEST(ScanCounts, ShareOfEveryThemeFromItsCountFile) {
    TempDir dir;
    // Expected bytes in theme order: 3 gives 3; no .num file gives 1; 0 gives 0; 256 keeps only
    // its low byte, 0; 300 is 256 + 44, so 0x2c; "7.x.num" gives 7, from the text before the first
    // dot; readme.txt is no count file, so 1.
    const std::vector<std::pair<std::string, std::string>> themes = {
        {"a3", "3.num"},     {"b-none", ""},    {"c0", "0.num"},        {"d256", "256.num"},
        {"e300", "300.num"}, {"f7", "7.x.num"}, {"g-dir", "readme.txt"}};
    for (const auto& [theme, countFile] : themes) {
        dir.makeDirectory(theme);
        if (!countFile.empty())
            dir.write(theme + "/" + countFile, "");
    }
    const CountScanResult result = ScanCounts(dir.qpath(), ScanThemes(dir.qpath()));
    EXPECT_EQ(result.Error, "");
    // Built with its length, because the bytes contain zeros.
    EXPECT_EQ(result.QuestionsPerTicket, std::string("\x03\x01\x00\x00\x2c\x07\x01", 7));
}

TEST(ScanCounts, ConversionErrorNamesTheTextAndLaterThemesGetOne) {
    for (const char* bad : {"x.num", ".num"}) {
        TempDir dir;
        dir.write("1/3.num", "");
        dir.write(std::string("2/") + bad, "");
        dir.write("3/5.num", "");
        dir.write("4/9.num", "");
        const CountScanResult result = ScanCounts(dir.qpath(), ScanThemes(dir.qpath()));
        // Theme 1 gets its 3. The bad name in theme 2 gives 1, and so do themes 3 and 4, though
        // they hold 5.num and 9.num.
        EXPECT_EQ(result.QuestionsPerTicket, "\x03\x01\x01\x01") << bad;
        // The text the error quotes is the name up to its first dot: "x", or empty for ".num".
        const std::string text = std::string(bad).substr(0, std::string(bad).find('.'));
        EXPECT_NE(result.Error.find("\"" + text + "\" не является целым числом"), std::string::npos)
            << result.Error;
    }
}

// "Вопрос" of the results table: theme directory, a backslash and the file's name on disk.
TEST(QuestionBelowQPath, TheThemeDirectoryABackslashAndTheFileOnDisk) {
    TempDir dir;
    const std::string sep(1, kPathSeparator);
    const std::string qpath = dir.qpath();
    const std::string entry = qpath + cp("Сигналы") + sep + "00000012.tmq";
    // The entry "00000012.tmq" is shown unpadded, after a backslash whatever the platform's
    // separator.
    EXPECT_EQ(questionBelowQPath(qpath, entry), cp("Сигналы\\12.tmq"));
    // The directory is compared in its absolute, normalised form.
    EXPECT_EQ(questionBelowQPath(qpath + "." + sep + "x" + sep + ".." + sep, entry),
              cp("Сигналы\\12.tmq"));
    // A file outside the directory loses as many leading characters as the directory has.
    EXPECT_EQ(questionBelowQPath(qpath + "a" + sep, qpath + "b" + sep + "00000003.tmq"), "3.tmq");

    const std::filesystem::path previous = std::filesystem::current_path();
    // A relative bank directory is resolved against the working directory, so the test moves there
    // and moves back before checking.
    std::filesystem::current_path(dir.path());
    const std::string relative = cp("Вопросы") + sep;
    const std::string below = questionBelowQPath(relative, relative + "T" + sep + "007.tmq");
    std::filesystem::current_path(previous);
    // "007.tmq" loses its leading zeros as well.
    EXPECT_EQ(below, "T\\7.tmq");
}

} // namespace
