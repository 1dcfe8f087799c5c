// vintor-bank print, run as a program; the document it writes is read back by unrtf.
#include "base/SafeFile.h"
#include "support/ChildProcess.h"
#include "support/QuestionFileText.h"
#include "support/RtfReader.h"
#include "support/TempDir.h"
#include "support/TempRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

// One-character string of the platform's path separator, used to end `bank` with it.
const std::string kSeparator(1, kPathSeparator);

class PrintCommand : public ::testing::Test {
protected:
    // The bank holds a picture file at its top and two themes: one with questions 1.tmq and 5.tmq,
    // one left empty. The braces, backslashes and "№" in the text and the reference must come back
    // from the RTF exactly as written. From the expected output, the third line of a question file
    // is the right answer's number and the fourth its reference.
    void SetUp() override {
        dir.write("bank/null.bmp", "BM");
        dir.write("bank/Тормоза/1.tmq",
                  question({"Текст", "", "2", "ПТЭ {ред. 2}", "", "Кран \\№ 395\\ {усл.}",
                            "и вторая строка", "", "Отпуск", "", "Торможение"}));
        dir.write("bank/Тормоза/5.tmq",
                  question({"Текст", "", "1", "ИСИ", "", "Проба?", "", "Да"}));
        dir.makeDirectory("bank/Пустая");
    }

    // Prepends "--qpath <bank> print", so each call gives only the theme, the output and the
    // options.
    ProcessResult print(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--qpath", bank, "print"});
        return runProcess(VINTOR_BANK, arguments);
    }

    TempRegistry store;
    TempDir dir;
    // The question directory in UTF-8 for the command line, ending with the separator.
    const std::string bank = win1251::toUtf8(dir.qpath()) + "bank" + kSeparator;
    const std::filesystem::path output = dir.path() / "вопросы.rtf";
    // The same file as `output`, spelled in UTF-8 for the --output argument; `output` is the path
    // the test reads back.
    const std::string outputName = win1251::toUtf8(dir.qpath()) + "вопросы.rtf";
};

} // namespace

TEST_F(PrintCommand, WritesTheThemeWithTheChosenParts) {
    struct Case {
        std::vector<std::string> options;
        std::vector<ReadParagraph> expected;
    };
    // Without options, the variants are printed and the answers are not. The second case turns
    // this round and adds references and file names, so each part is seen both with and without
    // its option.
    const std::vector<Case> cases = {
        {{},
         {heading("Вопросы по теме: Тормоза"), heading(""), heading("Вопрос 1"),
          plain("Кран \\№ 395\\ {усл.}"), plain("и вторая строка"), bold("Варианты ответов:"),
          plain(" 1. Отпуск"), plain(" 2. Торможение"), plain(""), heading("Вопрос 2"),
          plain("Проба?"), bold("Варианты ответов:"), plain(" 1. Да")}},
        {{"--no-variants", "--answers", "--references", "--file-names"},
         {heading("Вопросы по теме: Тормоза"), heading(""), heading("Вопрос 1 (1.tmq)"),
          plain("Кран \\№ 395\\ {усл.}"), plain("и вторая строка"), bold("Правильный ответ: 2"),
          bold("ПТЭ {ред. 2}"), bold(""), heading("Вопрос 2 (5.tmq)"), plain("Проба?"),
          bold("Правильный ответ: 1"), bold("ИСИ")}},
    };
    for (const Case& c : cases) {
        // The theme is given in lower case, yet the header shows the directory's own spelling.
        std::vector<std::string> arguments = {"тормоза", "--output", outputName};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult r = print(arguments);
        // ASSERT ends the test here, so a failed run never reads an old or absent document.
        ASSERT_EQ(r.exitCode, 0) << shown(r);
        const std::vector<ReadParagraph> read = readRtf(output);
        EXPECT_EQ(read, c.expected) << testing::PrintToString(c.options) << "\n" << describe(read);
    }
}

TEST_F(PrintCommand, EmptyThemeGivesTheHeaderAlone) {
    const ProcessResult r = print({"Пустая", "--output", outputName});
    ASSERT_EQ(r.exitCode, 0) << shown(r);
    // An empty theme gives only the title heading, without the blank heading that precedes the
    // questions.
    EXPECT_EQ(readRtf(output), std::vector<ReadParagraph>{heading("Вопросы по теме: Пустая")});
}

TEST_F(PrintCommand, FailuresWriteNoFile) {
    dir.write("bank/Тормоза/07.tmq", "Текст\r\n"); // listed, opened as 7.tmq, which is missing
    const ProcessResult unloadable = print({"Тормоза", "--output", outputName});
    EXPECT_EQ(unloadable.exitCode, 1) << shown(unloadable);
    EXPECT_THAT(unloadable.err, HasSubstr("7.tmq"));
    const ProcessResult unknown = print({"Сигналы", "--output", outputName});
    EXPECT_EQ(unknown.exitCode, 1) << shown(unknown);
    EXPECT_THAT(unknown.err, HasSubstr("Тема \"Сигналы\" не найдена"));
    // Neither the unloadable question nor the unknown theme may leave a document behind.
    EXPECT_FALSE(std::filesystem::exists(output));

    // The directory "нет" does not exist, so opening the output fails, and the error names the
    // file.
    const ProcessResult unwritable =
        print({"Пустая", "--output", win1251::toUtf8(dir.qpath()) + "нет/x.rtf"});
    EXPECT_EQ(unwritable.exitCode, 1) << shown(unwritable);
    EXPECT_THAT(unwritable.err, HasSubstr("x.rtf"));
}

TEST_F(PrintCommand, WrongCallsPrintTheUsage) {
    // Exit code 2 with the usage text: no output, no theme, two themes, contradicting variant
    // options, --output with no value, and print options given to other commands.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--qpath", bank, "print", "Тормоза"},
             {"--qpath", bank, "print", "--output", outputName},
             {"--qpath", bank, "print", "Тормоза", "Пустая", "--output", outputName},
             {"--qpath", bank, "print", "Тормоза", "--variants", "--no-variants", "--output",
              outputName},
             {"--qpath", bank, "print", "Тормоза", "--output"},
             {"--qpath", bank, "themes", "--answers"},
             {"--qpath", bank, "list", "Тормоза", "--output", outputName},
         }) {
        // Run directly rather than through print(), because some calls name other commands.
        const ProcessResult r = runProcess(VINTOR_BANK, arguments);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments) << shown(r);
        EXPECT_THAT(r.err, StartsWith("Использование:"));
    }
    EXPECT_FALSE(std::filesystem::exists(output));
}
