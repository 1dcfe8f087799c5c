#include "core/Quest.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Windows-1251 file text: the UTF-8 lines converted, each followed by eol.
std::string fileText(const Lines& utf8Lines, const std::string& eol = "\r\n") {
    // Every line, the last one included, gets the line end; callers that need no final line end
    // cut it off afterwards.
    std::string text;
    for (const std::string& line : utf8Lines)
        text += cp(line) + eol;
    return text;
}

// The same lines in scrambled form, with the marker the system writes.
std::string scrambledText(Lines utf8Lines) {
    std::string text = cp("Шифр") + "\r\n";
    for (size_t i = 1; i < utf8Lines.size(); ++i)
        text += ScrambleLine(cp(utf8Lines[i])) + "\r\n";
    return text;
}

const Lines kWorkedExample = {"Текст",
                              "",
                              "2",
                              "ПТЭ, п. 12.3",
                              "",
                              "Какой сигнал",
                              "подаёт жёлтый огонь?",
                              "",
                              "Путь свободен",
                              "",
                              "Движение с готовностью остановиться"};

struct Expected {
    bool ordered;
    std::string answer;
    std::string reference;
    std::string text;
    Lines variants;
};

const Expected kWorkedExampleFields = {
    false,
    "2",
    "ПТЭ, п. 12.3",
    "Какой сигнал\rподаёт жёлтый огонь?",
    {" 1. Путь свободен", " 2. Движение с готовностью остановиться"}};

struct LoadCase {
    const char* name;
    std::string bytes;
    Expected expected;
    // Load is called with numbering unless a case sets this to false.
    bool numbering = true;
};

// `with`, `without` and `plus` take the lines by value and return an altered copy, so
// kWorkedExample itself is never changed.
Lines with(Lines lines, size_t index, const std::string& line) {
    lines[index] = line;
    return lines;
}

Lines without(Lines lines, size_t index) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
}

Lines plus(Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<LoadCase> loadCases() {
    // A question file ending right after its text, with answer "1 3"; cases append variant lines
    // to it.
    const Lines head = {"Текст", "", "1 3", "Справка", "", "Вопрос"};
    return {
        {"CrLf", fileText(kWorkedExample), kWorkedExampleFields},
        {"Lf", fileText(kWorkedExample, "\n"), kWorkedExampleFields},
        {"Cr", fileText(kWorkedExample, "\r"), kWorkedExampleFields},
        {"NoFinalLineEnd", fileText(kWorkedExample).substr(0, fileText(kWorkedExample).size() - 2),
         kWorkedExampleFields},
        {"Scrambled", scrambledText(kWorkedExample), kWorkedExampleFields},
        {"EmptyMarkerMeansScrambled",
         std::string("\r\n") + scrambledText(kWorkedExample).substr(cp("Шифр\r\n").size()),
         kWorkedExampleFields},
        {"MarkerInsideLongerLineMeansPlain",
         fileText(with(kWorkedExample, 0, "Вопрос. Текст ниже")), kWorkedExampleFields},
        {"NulEndsTheText",
         fileText(kWorkedExample) + std::string(1, '\0') + cp("\r\nЛишний вариант\r\n"),
         kWorkedExampleFields},
        {"Unnumbered",
         fileText(kWorkedExample),
         {false,
          "2",
          "ПТЭ, п. 12.3",
          "Какой сигнал\rподаёт жёлтый огонь?",
          {"Путь свободен", "Движение с готовностью остановиться"}},
         false},
        {"Ordered",
         fileText(with(kWorkedExample, 1, "Порядок")),
         {true, "2", "ПТЭ, п. 12.3", "Какой сигнал\rподаёт жёлтый огонь?",
          kWorkedExampleFields.variants}},
        {"OrderedWithTrailingBlankIsNotOrdered", fileText(with(kWorkedExample, 1, "Порядок ")),
         kWorkedExampleFields},
        {"MissingSeparatorAfterReference",
         fileText(without(kWorkedExample, 4)),
         {false,
          "2",
          "ПТЭ, п. 12.3\rКакой сигнал\rподаёт жёлтый огонь?",
          "Путь свободен",
          {" 1. Движение с готовностью остановиться"}}},
        {"EmptyLine4GivesEmptyReference",
         fileText({"Текст", "", "1", "", "Вопрос", "", "Да"}),
         {false, "1", "", "Вопрос", {" 1. Да"}}},
        {"EndsAfterQuestionText", fileText(head), {false, "1 3", "Справка", "Вопрос", {}}},
        {"EndsAfterAnswerLine", fileText({"Текст", "Порядок", "1 2"}), {true, "1 2", "", "", {}}},
        {"TwoEmptyLinesEndTheVariants",
         fileText(plus(head, {"", "Первый", "", "", "Не читается", "", "Тоже"})),
         {false, "1 3", "Справка", "Вопрос", {" 1. Первый"}}},
        {"BlankOnlyBlockEndsTheVariants",
         fileText(plus(head, {"", "Первый", "", "   ", " \t ", "", "Не читается"})),
         {false, "1 3", "Справка", "Вопрос", {" 1. Первый"}}},
        {"BlankOnlyBlockEndsTheVariantsUnnumbered",
         fileText(plus(head, {"", "Первый", "", "   ", "", "Не читается"})),
         {false, "1 3", "Справка", "Вопрос", {"Первый"}},
         false},
        {"BlankLineInsideBlockDoesNotSeparate",
         fileText(plus(head, {"", "Первый", "  ", "ещё строка"})),
         {false, "1 3", "Справка", "Вопрос", {" 1. Первый\r  \rещё строка"}}},
        {"BlocksTrimmedAtTheEndOnly",
         fileText({"Текст", "", "1", "  Справка  ", "", " строка 1 ", "строка 2 ", "строка 3\t ",
                   "", "  вариант  ", "  вторая строка  "}),
         {false,
          "1",
          "  Справка",
          " строка 1 \rстрока 2 \rстрока 3",
          {" 1.   вариант  \r  вторая строка"}}},
    };
}

class LoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTest, GivesTheFields) {
    const LoadCase& c = GetParam();
    TempDir dir;
    dir.write("1.tmq", c.bytes);
    TQuest quest;
    // Given is set in advance to show that a successful Load clears it.
    quest.Given = "old";
    // The list entry is padded while the file is 1.tmq; Load opens the unpadded path.
    quest.Load({dir.qpath() + "00000001.tmq"}, 1, c.numbering);
    EXPECT_EQ(quest.Index, 1);
    EXPECT_EQ(quest.Ordered, c.expected.ordered);
    EXPECT_EQ(quest.Answer, cp(c.expected.answer));
    EXPECT_EQ(quest.Reference, cp(c.expected.reference));
    EXPECT_EQ(quest.Text, cp(c.expected.text));
    Lines variants;
    for (const std::string& v : c.expected.variants)
        variants.push_back(cp(v));
    EXPECT_EQ(quest.Variants, variants);
    EXPECT_EQ(quest.Given, "");
    EXPECT_EQ(quest.Picture, "");
}

INSTANTIATE_TEST_SUITE_P(Files, LoadTest, ::testing::ValuesIn(loadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// In the prefix, one blank is followed by the number right-aligned in a field as wide as the count
// of variants before it divided by 10. With 30 before number 31 the field is 3, giving "  31.";
// with 40 before number 41 it is 4, giving "   41.". Numbers 1 to 30 get fields of 0 to 2, too
// narrow to add blanks.
TEST(Load, VariantNumbersWidenAfterThirty) {
    Lines lines = {"Текст", "", "1", "Справка", "", "Вопрос"};
    for (int k = 1; k <= 41; ++k)
        lines.insert(lines.end(), {"", "вариант " + std::to_string(k)});
    TempDir dir;
    dir.write("7.tmq", fileText(lines));
    TQuest quest;
    quest.Load({dir.qpath() + "00000007.tmq"}, 1, true);
    ASSERT_EQ(quest.Variants.size(), 41u);
    EXPECT_EQ(quest.Variants[0], cp(" 1. вариант 1"));
    EXPECT_EQ(quest.Variants[9], cp(" 10. вариант 10"));
    EXPECT_EQ(quest.Variants[29], cp(" 30. вариант 30"));
    EXPECT_EQ(quest.Variants[30], cp("  31. вариант 31"));
    EXPECT_EQ(quest.Variants[39], cp("  40. вариант 40"));
    EXPECT_EQ(quest.Variants[40], cp("   41. вариант 41"));
}

TEST(Load, TakesEntryNOfTheListAndOpensTheUnpaddedFile) {
    TempDir dir;
    dir.write("12.tmq", fileText(kWorkedExample));
    const QuestionList list = {dir.qpath() + "00000001.tmq", dir.qpath() + "00000012.tmq"};
    TQuest quest;
    quest.Load(list, 2, true);
    EXPECT_EQ(quest.Index, 2);
    EXPECT_EQ(quest.Answer, "2");
}

// The picture takes the unpadded stem of the question file. A .bmp is found once it exists, and a
// .jpg wins once both exist; the same TQuest is reloaded each time, so Picture is renewed by each
// Load.
TEST(Load, PicturePrefersJpgThenBmp) {
    TempDir dir;
    dir.write("5.tmq", fileText(kWorkedExample));
    const QuestionList list = {dir.qpath() + "00000005.tmq"};
    TQuest quest;
    quest.Load(list, 1, true);
    EXPECT_EQ(quest.Picture, "");

    dir.write("5.bmp", "BM");
    quest.Load(list, 1, true);
    EXPECT_EQ(quest.Picture, dir.qpath() + "5.bmp");

    dir.write("5.jpg", "JPG");
    quest.Load(list, 1, true);
    EXPECT_EQ(quest.Picture, dir.qpath() + "5.jpg");
}

// The loader's limits: bigger files and more variants are refused with the file named.
TEST(Load, At255VariantsTheLastIsNumberedWithinItsField) {
    Lines lines = {"Текст", "", "1", "Справка", "", "Вопрос"};
    for (int k = 1; k <= 255; ++k)
        lines.insert(lines.end(), {"", "в" + std::to_string(k)});
    TempDir dir;
    dir.write("8.tmq", fileText(lines));
    TQuest quest;
    quest.Load({dir.qpath() + "00000008.tmq"}, 1, true);
    ASSERT_EQ(quest.Variants.size(), 255u);
    // 254 variants before it: a field of 25.
    EXPECT_EQ(quest.Variants[254], " " + std::string(22, ' ') + cp("255. в255"));
}

TEST(Load, ALargestFileIsRead) {
    Lines lines = {"Текст", "", "1", "Справка", "", "Вопрос", "", "Да"};
    std::string text = fileText(lines);
    // Pads the question text with 'x' so the file is exactly kMaxQuestionFileSize bytes; a file of
    // exactly that size must still load whole.
    text.insert(text.find(cp("Вопрос")), kMaxQuestionFileSize - text.size(), 'x');
    ASSERT_EQ(text.size(), kMaxQuestionFileSize);
    TempDir dir;
    dir.write("9.tmq", text);
    TQuest quest;
    quest.Load({dir.qpath() + "00000009.tmq"}, 1, true);
    EXPECT_EQ(quest.Variants, Lines{cp(" 1. Да")});
}

// A question loaded once, to see which fields a failed load renews.
class FailedLoad : public ::testing::Test {
protected:
    // Question 1 is ordered, and 2.jpg exists in advance so that a load of question 2 that gets
    // far enough would set a picture. Given is set after the load so a renewed Given shows up.
    void SetUp() override {
        dir.write("1.tmq", fileText(with(kWorkedExample, 1, "Порядок")));
        dir.write("2.jpg", "JPG");
        quest.Load({dir.qpath() + "00000001.tmq"}, 1, true);
        quest.Given = "1";
        before = quest;
    }

    void expectUnchanged() const {
        EXPECT_EQ(quest.Index, before.Index);
        EXPECT_EQ(quest.Ordered, before.Ordered);
        EXPECT_EQ(quest.Picture, before.Picture);
        EXPECT_EQ(quest.Answer, before.Answer);
        EXPECT_EQ(quest.Reference, before.Reference);
        EXPECT_EQ(quest.Text, before.Text);
        EXPECT_EQ(quest.Variants, before.Variants);
        EXPECT_EQ(quest.Given, before.Given);
    }

    // Writes the bytes as 2.tmq and returns padded names for files 1 and 2, so question 2 is the
    // one that fails.
    QuestionList listWith(const std::string& bytes) {
        dir.write("2.tmq", bytes);
        return {dir.qpath() + "00000001.tmq", dir.qpath() + "00000002.tmq"};
    }

    TempDir dir;
    TQuest quest;
    TQuest before;
};

TEST_F(FailedLoad, NumberOutsideTheListChangesNothing) {
    const QuestionList list = {dir.qpath() + "00000001.tmq"};
    EXPECT_THROW(quest.Load(list, 0, true), ListIndexError);
    EXPECT_THROW(quest.Load(list, 2, true), ListIndexError);
    expectUnchanged();
}

TEST_F(FailedLoad, MissingFileChangesNothing) {
    EXPECT_THROW(quest.Load({dir.qpath() + "00000009.tmq"}, 1, true), FileError);
    expectUnchanged();
}

TEST_F(FailedLoad, FileBeyondTheLimitsChangesNothingAndIsNamed) {
    Lines manyVariants = {"Текст", "", "1", "Справка", "", "Вопрос"};
    // 256 variants, one more than the loader's limit.
    for (int k = 1; k <= 256; ++k)
        manyVariants.insert(manyVariants.end(), {"", "в"});
    // A megabyte of one variant's text, and 100,000 variants, the two that once ran out of
    // memory or time.
    std::string large = fileText({"Текст", "", "1", "Справка", "", "Вопрос", ""});
    large += std::string(kMaxQuestionFileSize, 'x');
    // One variant "1" followed by 99,999 more, 100,000 in all, in a file below the size limit.
    std::string hugeCount = fileText({"Текст", "", "1", "Справка", "", "Вопрос", ""}) + "1";
    for (int k = 1; k < 100000; ++k)
        hugeCount += "\r\n\r\n1";
    const std::vector<std::pair<std::string, const char*>> cases = {
        {fileText(manyVariants), "больше 255 вариантов ответа"},
        {large, "файл больше 1 МБ"},
        {hugeCount, "больше 255 вариантов ответа"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        try {
            quest.Load(listWith(bytes), 2, true);
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // The message must name the unpadded path in quotes, not the padded list entry.
            EXPECT_NE(std::string(e.what()).find(win1251::toUtf8(dir.qpath()) + "2.tmq\""),
                      std::string::npos)
                << e.what();
        }
        expectUnchanged();
    }
}

TEST_F(FailedLoad, EmptyFileChangesNothing) {
    EXPECT_THROW(quest.Load(listWith(""), 2, true), ListIndexError);
    expectUnchanged();
}

TEST_F(FailedLoad, OneLineFileRenewsVariantsIndexGivenAndPicture) {
    EXPECT_THROW(quest.Load(listWith(cp("Текст\r\n")), 2, true), ListIndexError);
    EXPECT_TRUE(quest.Variants.empty());
    EXPECT_EQ(quest.Index, 2);
    EXPECT_EQ(quest.Given, "");
    EXPECT_EQ(quest.Picture, dir.qpath() + "2.jpg");
    EXPECT_TRUE(quest.Ordered);
    EXPECT_EQ(quest.Answer, before.Answer);
    EXPECT_EQ(quest.Reference, before.Reference);
    EXPECT_EQ(quest.Text, before.Text);
}

TEST_F(FailedLoad, TwoLineFileAlsoRenewsOrdered) {
    EXPECT_THROW(quest.Load(listWith(cp("Текст\r\n\r\n")), 2, true), ListIndexError);
    EXPECT_TRUE(quest.Variants.empty());
    EXPECT_EQ(quest.Index, 2);
    EXPECT_FALSE(quest.Ordered);
    EXPECT_EQ(quest.Answer, before.Answer);
    EXPECT_EQ(quest.Reference, before.Reference);
}

struct JudgeCase {
    bool ordered;
    const char* answer;
    const char* typed;
    bool correct;
};

class JudgeTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTest, Judges) {
    const JudgeCase& c = GetParam();
    TQuest quest;
    quest.Ordered = c.ordered;
    quest.Answer = c.answer;
    EXPECT_EQ(quest.IsCorrect(c.typed), c.correct)
        << "answer \"" << c.answer << "\" typed \"" << c.typed << "\"";
}

// Without order, the numbers may come in any sequence and "1,3" passes as well as "1 3". A
// trailing blank, a missing number or a wrong number fails. With order, only the exact string
// passes.
INSTANTIATE_TEST_SUITE_P(
    Answers, JudgeTest,
    ::testing::Values(JudgeCase{false, "1 3", "1 3", true}, JudgeCase{false, "1 3", "3 1", true},
                      JudgeCase{false, "1 3", "1", false}, JudgeCase{false, "1 3", "1,3", true},
                      JudgeCase{false, "1 3", "", false}, JudgeCase{false, "1 3", "1 2", false},
                      JudgeCase{false, "1 3", "1 3 ", false},
                      // A repeated number is not detected.
                      JudgeCase{false, "1 3", "1 1", true}, JudgeCase{false, "2", "2", true},
                      JudgeCase{false, "2", "3", false},
                      // An even length can never be answered correctly.
                      JudgeCase{false, "13", "13", false}, JudgeCase{true, "2 1 3", "2 1 3", true},
                      JudgeCase{true, "2 1 3", "1 2 3", false},
                      JudgeCase{true, "2 1 3", "2,1,3", false},
                      JudgeCase{true, "2 1 3", "2 1 3 ", false}));

// Runs every byte value from 0 to 255 through one line: a second pass must restore it, the length
// must stay, and the first pass must change something.
TEST(ScrambleLine, IsItsOwnInverseAndKeepsTheLength) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string scrambled = ScrambleLine(all);
    EXPECT_EQ(scrambled.size(), all.size());
    EXPECT_NE(scrambled, all);
    EXPECT_EQ(ScrambleLine(scrambled), all);
    EXPECT_EQ(ScrambleLine(""), "");
}

TEST(ScrambleLine, RussianAndEnglishTextNeverScramblesToALineEnd) {
    std::string text = cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя"
                          "«»„“”‘’—–…№°±§·€‰\u00a0\t");
    for (int b = 0x20; b < 0x7f; ++b)
        text += char(b);
    // The set of forbidden bytes holds a NUL, so its length is given explicitly; otherwise the set
    // would end before CR and LF.
    EXPECT_EQ(ScrambleLine(text).find_first_of(std::string("\0\r\n", 3)), std::string::npos);
}

class ScrambleFileTest : public ::testing::Test {
protected:
    // path gives the program's string form for ScrambleFile; read goes through the native
    // dir.path().
    std::string path(const char* name) const { return dir.qpath() + name; }
    std::string read(const char* name) const { return readWholeFile(dir.path() / name); }

    TempDir dir;
};

TEST_F(ScrambleFileTest, RoundTripRestoresLinesWithTheSystemsLineEnds) {
    // The input has LF line ends and a plain marker inside a longer first line. Scrambling writes
    // the "Шифр" marker with CR LF, and unscrambling writes back a plain "Текст" first line, so
    // the original first line is not restored.
    dir.write("1.tmq", fileText(with(kWorkedExample, 0, "Вопрос. Текст ниже"), "\n"));
    ScrambleFile(path("1.tmq"), 1);
    EXPECT_EQ(read("1.tmq"), scrambledText(kWorkedExample));
    ScrambleFile(path("1.tmq"), -1);
    EXPECT_EQ(read("1.tmq"), fileText(kWorkedExample));
}

TEST_F(ScrambleFileTest, ScrambledFileLoadsLikeThePlainOne) {
    dir.write("1.tmq", fileText(kWorkedExample));
    dir.write("2.tmq", fileText(kWorkedExample));
    ScrambleFile(path("2.tmq"), 1);
    TQuest plain, scrambled;
    plain.Load({path("1.tmq")}, 1, true);
    scrambled.Load({path("2.tmq")}, 1, true);
    EXPECT_EQ(scrambled.Text, plain.Text);
    EXPECT_EQ(scrambled.Variants, plain.Variants);
    EXPECT_EQ(scrambled.Answer, plain.Answer);
}

TEST_F(ScrambleFileTest, DirectionThatDoesNotApplyLeavesTheFileByteForByte) {
    const std::string plain = fileText(kWorkedExample, "\n");
    const std::string scrambled = scrambledText(kWorkedExample) + "\n\r";
    dir.write("plain.tmq", plain);
    dir.write("scrambled.tmq", scrambled);
    // Unscrambling a plain file, scrambling a scrambled one, and directions 2 and -2 must all
    // leave the bytes as they were, the stray "\n\r" tail included.
    for (int direction : {-1, 2, -2}) {
        ScrambleFile(path("plain.tmq"), direction);
        EXPECT_EQ(read("plain.tmq"), plain) << direction;
    }
    for (int direction : {1, 2, -2}) {
        ScrambleFile(path("scrambled.tmq"), direction);
        EXPECT_EQ(read("scrambled.tmq"), scrambled) << direction;
    }
}

TEST_F(ScrambleFileTest, DirectionZeroSwitchesEitherForm) {
    dir.write("1.tmq", fileText(kWorkedExample));
    ScrambleFile(path("1.tmq"), 0);
    EXPECT_EQ(read("1.tmq"), scrambledText(kWorkedExample));
    ScrambleFile(path("1.tmq"), 0);
    EXPECT_EQ(read("1.tmq"), fileText(kWorkedExample));
}

TEST_F(ScrambleFileTest, LineThatCannotBeStoredIsRefusedAndTheFileUntouched) {
    // The key itself scrambles to NUL, which would end the text.
    Lines lines = kWorkedExample;
    std::string bytes = fileText(lines);
    const std::string badLine = cp("Путь свободен") + char(kScrambleKey);
    bytes.replace(bytes.find(cp("Путь свободен")), cp("Путь свободен").size(), badLine);
    dir.write("3.tmq", bytes);
    try {
        ScrambleFile(path("3.tmq"), 1);
        FAIL() << "no error";
    } catch (const ScrambleError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("3.tmq"), std::string::npos) << what;
        EXPECT_NE(what.find("строку 9"), std::string::npos) << what;
    }
    EXPECT_EQ(read("3.tmq"), bytes);
    // Only 3.tmq remains in the directory, so a refused conversion leaves no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ScrambleFileTest, ScrambledLineThatWouldUnscrambleToALineEndIsRefused) {
    // Appends a one-byte line computed from kScrambleKey and LF; unscrambling must refuse it and
    // keep the bytes as written.
    const std::string bytes = scrambledText(kWorkedExample) + char(kScrambleKey ^ '\n') + "\r\n";
    dir.write("4.tmq", bytes);
    EXPECT_THROW(ScrambleFile(path("4.tmq"), -1), ScrambleError);
    EXPECT_EQ(read("4.tmq"), bytes);
}

TEST_F(ScrambleFileTest, NulWithTextAfterItIsRefusedAndTheFileUntouched) {
    const std::string plain = fileText(kWorkedExample);
    const std::string withNul = plain.substr(0, 20) + '\0' + plain.substr(20);
    dir.write("11.tmq", withNul);
    try {
        ScrambleFile(path("11.tmq"), 1);
        ADD_FAILURE() << "no error";
    } catch (const ScrambleError& e) {
        EXPECT_NE(std::string(e.what()).find("11.tmq\" не изменён: в строке 4 есть нулевой байт"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(read("11.tmq"), withNul);

    // NULs only at the end hold no text: the file is converted.
    dir.write("12.tmq", plain + std::string(3, '\0'));
    ScrambleFile(path("12.tmq"), 1);
    // The trailing NULs are dropped: the output equals the scrambled text without them.
    EXPECT_EQ(read("12.tmq"), scrambledText(kWorkedExample));
}

TEST_F(ScrambleFileTest, EmptyFileFailsAndIsNotWritten) {
    dir.write("5.tmq", "");
    // An empty file fails the same way Load fails on one, and nothing is written.
    EXPECT_THROW(ScrambleFile(path("5.tmq"), 1), ListIndexError);
    EXPECT_EQ(read("5.tmq"), "");
}

TEST_F(ScrambleFileTest, NewFileKeepsThePermissionsOfTheOldOne) {
    namespace fs = std::filesystem;
    dir.write("7.tmq", fileText(kWorkedExample));
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.path() / "7.tmq", mode);
    // Skips where the file system does not keep these exact permission bits.
    if (fs::status(dir.path() / "7.tmq").permissions() != mode)
        GTEST_SKIP() << "the file system keeps no such permissions";
    ScrambleFile(path("7.tmq"), 1);
    EXPECT_EQ(read("7.tmq"), scrambledText(kWorkedExample));
    EXPECT_EQ(fs::status(dir.path() / "7.tmq").permissions(), mode);
}

TEST_F(ScrambleFileTest, FileThatMayNotBeWrittenIsRefusedAndUntouched) {
    namespace fs = std::filesystem;
    const std::string bytes = fileText(kWorkedExample);
    dir.write("8.tmq", bytes);
    fs::permissions(dir.path() / "8.tmq", fs::perms::owner_read);
    const fs::perms readOnly = fs::status(dir.path() / "8.tmq").permissions();
    EXPECT_THROW(ScrambleFile(path("8.tmq"), 1), FileError);
    EXPECT_EQ(read("8.tmq"), bytes);
    EXPECT_EQ(fs::status(dir.path() / "8.tmq").permissions(), readOnly);
    // Restores write permission so TempDir can remove the file afterwards.
    fs::permissions(dir.path() / "8.tmq", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ScrambleFileTest, MissingFileFails) {
    EXPECT_THROW(ScrambleFile(path("6.tmq"), 1), FileError);
}

TEST(UnpadQuestPath, RemovesLeadingZerosOfTheFileNameOnly) {
    TempDir dir;
    const std::string base = dir.qpath();
    const std::string sep(1, kPathSeparator);
    // Only leading zeros of the file name are removed; a directory named 0010 keeps its zeros, an
    // all-zero name leaves just ".tmq", and "." and ".." parts of the path are resolved.
    EXPECT_EQ(UnpadQuestPath(base + "00000012.tmq"), base + "12.tmq");
    EXPECT_EQ(UnpadQuestPath(base + "05.tmq"), base + "5.tmq");
    EXPECT_EQ(UnpadQuestPath(base + "123456789.tmq"), base + "123456789.tmq");
    EXPECT_EQ(UnpadQuestPath(base + "00000000.tmq"), base + ".tmq");
    EXPECT_EQ(UnpadQuestPath(base + "0010" + sep + "00000100.tmq"),
              base + "0010" + sep + "100.tmq");
    EXPECT_EQ(UnpadQuestPath(base + "a" + sep + "." + sep + "b" + sep + ".." + sep + "0007.tmq"),
              base + "a" + sep + "7.tmq");
}

TEST(UnpadQuestPath, RelativePathWithoutACurrentDirectoryIsAFileError) {
    const std::filesystem::path home = std::filesystem::current_path();
    {
        TempDir dir;
        // Changes into the temporary directory and removes it, so no current directory remains to
        // resolve a relative path against.
        std::filesystem::current_path(dir.path());
        std::error_code inUse;
        if (!std::filesystem::remove(dir.path(), inUse)) {
            std::filesystem::current_path(home);
            GTEST_SKIP() << "the system keeps the current directory from being removed";
        }
        try {
            UnpadQuestPath(cp("Тема") + kPathSeparator + "00000003.tmq");
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Не удаётся найти полный путь файла", 0), 0u)
                << e.what();
        }
        // The current directory is restored before the block ends, so TempDir is destroyed while
        // the process is back home.
        std::filesystem::current_path(home);
    }
}

TEST(UnpadQuestPath, MakesARelativePathAbsolute) {
    std::string cwd;
    fromNativePath(std::filesystem::current_path(), cwd);
    // A relative path is prefixed with the current directory, in the program's string form.
    EXPECT_EQ(UnpadQuestPath(cp("Тема") + kPathSeparator + "00000003.tmq"),
              cwd + kPathSeparator + cp("Тема") + kPathSeparator + "3.tmq");
}

} // namespace
