// vintor-bank scramble --all and unscramble --all, run as a program on banks written here.
#include "ScrambleCommandsTest.h"

#include "support/ChildProcess.h"

#include <gmock/gmock.h>

#include <chrono>
#include <map>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// Checks only the first line, up to the first CR: a plain question file begins with "Текст" in
// Windows-1251. A first line without it counts as scrambled, and so does an empty file, which is
// why empty files are compared by their bytes instead.
bool scrambled(const std::string& bytes) {
    return bytes.substr(0, bytes.find('\r')).find(win1251::fromUtf8("Текст")) == std::string::npos;
}

} // namespace

// Layout, line by line: "Текст", blank, the right answer's number, the reference, blank, the text,
// blank, then the variants "Да" and "Нет" separated by a blank line. The whole text is converted
// to Windows-1251 in one go.
std::string ScrambleBankFixture::question(const std::string& utf8Text) {
    return win1251::fromUtf8("Текст\r\n\r\n1\r\nСправка\r\n\r\n" + utf8Text +
                             "\r\n\r\nДа\r\n\r\nНет\r\n");
}

// Scrambling runs on the Windows-1251 form of the bank path joined to the name, the form
// ScrambleFile is given here.
void ScrambleBankFixture::add(const std::string& name, bool inScrambledForm) {
    const fs::path file = dir.write("bank/" + name, question(name));
    if (inScrambledForm)
        ScrambleFile(win1251::fromUtf8(bank) + win1251::fromUtf8(name), 1);
    // The date is set after any scrambling, so a file added in scrambled form is dated back too. A
    // rewrite by the command would then change its time.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
}

// The UTF-8 name is converted to Windows-1251 before it becomes a native path below the test
// directory.
fs::path ScrambleBankFixture::native(const std::string& name) const {
    return dir.path() / toNativePath(win1251::fromUtf8("bank/" + name));
}

std::string ScrambleBankFixture::read(const std::string& name) const {
    return readWholeFile(native(name));
}

namespace {

class ScrambleCommands : public ScrambleBankFixture {
protected:
    ProcessResult run(std::vector<std::string> arguments) const {
        return runProcess(VINTOR_BANK, arguments);
    }
};

// The plain files are scrambled, the scrambled ones left as they are (their dates kept), and
// back again from the configuration's directory; on a pipe no progress is written.
TEST_F(ScrambleCommands, ConvertsExactlyTheFilesInTheOtherForm) {
    // All five names end in .tmq, but only 1.tmq, 2.tmq and 5.tmq are expected to be taken as
    // questions. 05.tmq and readme.tmq must keep their bytes.
    add("Сигналы/1.tmq", false);
    add("Сигналы/2.tmq", true);
    add("тормоза/5.tmq", false);
    add("тормоза/05.tmq", false);
    add("тормоза/readme.tmq", false);
    const std::string plain = read("Сигналы/1.tmq");
    const auto kept = fs::last_write_time(native("Сигналы/2.tmq"));
    const std::string zeroFive = read("тормоза/05.tmq");

    // Output goes to a pipe here, so no progress is written and both out and err stay empty.
    const ProcessResult scramble = run({"scramble", "--all", "--qpath", bank});
    ASSERT_EQ(scramble.exitCode, 0) << shown(scramble);
    EXPECT_EQ(scramble.out, "");
    EXPECT_EQ(scramble.err, "");
    for (const char* name : {"Сигналы/1.tmq", "Сигналы/2.tmq", "тормоза/5.tmq"})
        EXPECT_TRUE(scrambled(read(name))) << name;
    // The file that was already scrambled is left alone: its date does not move.
    EXPECT_EQ(fs::last_write_time(native("Сигналы/2.tmq")), kept);
    EXPECT_EQ(read("тормоза/05.tmq"), zeroFive);
    EXPECT_FALSE(scrambled(read("тормоза/readme.tmq")));

    // Writes a store with one configuration, "Депо", whose QPath is the bank. The path is passed
    // through escaped because it sits inside a quoted .reg value.
    store.write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо\\Config]\r\n\"QPath\"=\"" +
                escaped(bank) + "\"\r\n");
    const ProcessResult unscramble = run({"--config", "Депо", "unscramble", "--all"});
    ASSERT_EQ(unscramble.exitCode, 0) << shown(unscramble);
    for (const char* name : {"Сигналы/1.tmq", "Сигналы/2.tmq", "тормоза/5.tmq"})
        EXPECT_FALSE(scrambled(read(name))) << name;
    // Unscrambling after scrambling gives back the plain file byte for byte.
    EXPECT_EQ(read("Сигналы/1.tmq"), plain);
}

// An empty file stops the command with its name; the files before it are converted, it and
// the later ones stay as they were.
TEST_F(ScrambleCommands, FailingFileStopsTheCommandThere) {
    add("А/1.tmq", false);
    add("Б/1.tmq", false);
    add("Б/2.tmq", false);
    // Emptied after add, so this file fails while the files around it are valid.
    dir.write("bank/Б/1.tmq", "");
    const std::string later = read("Б/2.tmq");

    const ProcessResult r = run({"scramble", "--all", "--qpath", bank});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    // The message gives the full path, with the platform separator, then the cause on its own
    // line. It shows that "Б/1.tmq" is where the command stopped.
    EXPECT_THAT(r.err, StartsWith("Ошибка: Шифрование остановлено на файле \"" + bank + "Б" +
                                  std::string(1, kPathSeparator) + "1.tmq\".\nФайл пуст.\n"));
    // "А" is handled before "Б", so its file is already converted when the command stops.
    EXPECT_TRUE(scrambled(read("А/1.tmq")));
    EXPECT_EQ(read("Б/1.tmq"), "");
    EXPECT_EQ(read("Б/2.tmq"), later);
}

TEST_F(ScrambleCommands, MissingQuestionDirectoryIsAnError) {
    const ProcessResult r = run({"unscramble", "--all", "--qpath", bank + "нет такого"});
    EXPECT_EQ(r.exitCode, 1) << shown(r);
    // The missing directory is named with its trailing separator.
    EXPECT_THAT(r.err, HasSubstr("нет такого" + std::string(1, kPathSeparator) + "\" не найден"));
}

TEST_F(ScrambleCommands, WrongCallsPrintTheUsage) {
    add("Сигналы/1.tmq", false);
    // --all is refused beside a file argument and with themes and list. Each call gets --qpath so
    // that only --all is wrong.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"scramble", "--all", bank + "Сигналы/1.tmq"},
                                               {"themes", "--all"},
                                               {"list", "Сигналы", "--all"}}) {
        std::vector<std::string> call = arguments;
        call.insert(call.end(), {"--qpath", bank});
        const ProcessResult r = run(call);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(arguments) << shown(r);
        EXPECT_THAT(r.err, StartsWith("Использование:"));
    }
    // None of the refused calls touched the file.
    EXPECT_FALSE(scrambled(read("Сигналы/1.tmq")));
    const ProcessResult help = run({"--help"});
    EXPECT_THAT(help.out, HasSubstr("scramble --all"));
    EXPECT_THAT(help.out, HasSubstr("unscramble --all"));
}

// The demonstration bank scrambles and unscrambles back byte for byte: its one scrambled
// question is kept by the first command, every other file by the second.
TEST_F(ScrambleCommands, DemonstrationBankRoundTrip) {
    const fs::path demo = fs::path(VINTOR_SOURCE_DIR) / "data" / "demo";
    // The demonstration bank is copied, so the commands never change the source tree.
    fs::copy(demo, bankDirectory(), fs::copy_options::recursive);
    std::map<fs::path, std::string> original;
    for (const auto& entry : fs::recursive_directory_iterator(bankDirectory()))
        if (entry.is_regular_file())
            original[entry.path()] = readWholeFile(entry.path());
    const fs::path keptScrambled = native("Тормоза/5.tmq");
    // Requires one question already in scrambled form, so the test can see that the first command
    // keeps it.
    ASSERT_TRUE(scrambled(original.at(keptScrambled)));

    const ProcessResult scramble = run({"scramble", "--all", "--qpath", bank});
    ASSERT_EQ(scramble.exitCode, 0) << shown(scramble);
    int questions = 0;
    // Every .tmq file must end up scrambled. Non-question files and the kept question must keep
    // their original bytes.
    for (const auto& [path, bytes] : original) {
        const bool question = path.extension() == ".tmq";
        questions += question;
        if (question) {
            EXPECT_TRUE(scrambled(readWholeFile(path))) << path;
        }
        if (!question || path == keptScrambled) {
            EXPECT_EQ(readWholeFile(path), bytes) << path;
        }
    }
    // A lower bound on the questions seen, so an almost empty copy cannot pass.
    EXPECT_GE(questions, 30);

    const ProcessResult unscramble = run({"unscramble", "--all", "--qpath", bank});
    ASSERT_EQ(unscramble.exitCode, 0) << shown(unscramble);
    for (const auto& [path, bytes] : original)
        if (path != keptScrambled) {
            EXPECT_EQ(readWholeFile(path), bytes) << path;
        }
    // The kept question was never plain in the copy, so after unscrambling it differs from its
    // original. It is only checked to be plain.
    EXPECT_FALSE(scrambled(readWholeFile(keptScrambled)));
}

} // namespace
