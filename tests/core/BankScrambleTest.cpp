// Converting a whole bank: which files are rewritten, what is counted, where an error stops it.
#include "core/BankScramble.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// A plain question file whose text names it, so that every file's contents differ.
std::string plainQuestion(const std::string& name) {
    return cp("Текст\r\n\r\n1\r\nСправка\r\n\r\nВопрос " + name + "\r\n\r\nДа\r\n\r\nНет\r\n");
}

// The same question in scrambled form, as the system writes it.
std::string scrambledQuestion(const std::string& name) {
    std::string text = cp("Шифр\r\n");
    const std::string plain = plainQuestion(name);
    size_t start = plain.find("\r\n") + 2;
    while (start < plain.size()) {
        const size_t end = plain.find("\r\n", start);
        text += ScrambleLine(plain.substr(start, end - start)) + "\r\n";
        start = end + 2;
    }
    return text;
}

// What a conversion told, one line per event.
class Recorder : public BankScrambleProgress {
public:
    void themeStarted(const Theme& theme) override {
        events.push_back("тема " + win1251::toUtf8(theme.Name));
    }
    void fileDone(const Theme& theme, size_t doneInTheme, size_t done, size_t total) override {
        events.push_back(win1251::toUtf8(theme.Name) + " " + std::to_string(doneInTheme) + ", " +
                         std::to_string(done) + " из " + std::to_string(total));
    }
    std::vector<std::string> events;
};

class BankScrambleTest : public ::testing::Test {
public:
    // Starts a new bank in a directory of its own, for one case of a table.
    void newBank(const std::string& name) {
        bank = name;
        before.clear();
    }
    std::string qpath() const { return dir.qpath() + cp(bank) + kPathSeparator; }

    // Writes a question file (UTF-8 name below the bank) and dates it an hour back, so that
    // a rewrite shows in its modification time.
    void add(const std::string& name, const std::string& bytes) {
        const fs::path file = dir.write(bank + "/" + name, bytes);
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
        before[name] = {bytes, fs::last_write_time(file)};
    }
    void addPlain(const std::string& name) { add(name, plainQuestion(name)); }
    void addScrambled(const std::string& name) { add(name, scrambledQuestion(name)); }

    fs::path native(const std::string& name) const {
        return dir.path() / toNativePath(cp(bank)) / toNativePath(cp(name));
    }
    std::string contents(const std::string& name) const { return readWholeFile(native(name)); }
    // The file still has the bytes and the modification time it was written with.
    void expectUntouched(const std::string& name) const {
        EXPECT_EQ(contents(name), before.at(name).first) << name;
        EXPECT_EQ(fs::last_write_time(native(name)), before.at(name).second) << name;
    }

    std::vector<std::string> run(int direction) {
        Recorder recorder;
        ScrambleBank(ScanThemes(qpath()), direction, recorder);
        return recorder.events;
    }

    TempDir dir;
    std::string bank = "bank"; // the question directory below dir
    std::map<std::string, std::pair<std::string, fs::file_time_type>> before;
};

// A bank already in the wanted form: no file is rewritten, yet every file is counted, and a
// theme without question files is started and adds nothing.
TEST_F(BankScrambleTest, BankInWantedFormRewritesNothingYetCountsEveryFile) {
    for (const int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        newBank("bank" + std::to_string(direction));
        for (const char* name : {"Сигналы/1.tmq", "Сигналы/2.tmq", "Тормоза/10.tmq"})
            direction == 1 ? addScrambled(name) : addPlain(name);
        dir.makeDirectory(bank + "/Пустая тема");

        EXPECT_EQ(run(direction), (std::vector<std::string>{
                                      "тема Пустая тема", "тема Сигналы", "Сигналы 1, 1 из 3",
                                      "Сигналы 2, 2 из 3", "тема Тормоза", "Тормоза 1, 3 из 3"}));
        for (const auto& [name, state] : before)
            expectUntouched(name);
    }
}

// Each direction converts exactly the files in the other form, and back again gives the same
// bytes; files that the listing leaves out are never opened.
TEST_F(BankScrambleTest, MixedBankConvertsExactlyTheFilesInTheOtherForm) {
    addPlain("Сигналы/1.tmq");
    addScrambled("Сигналы/2.tmq");
    addPlain("Сигналы/5.tmq");
    addScrambled("Тормоза/3.tmq");
    // Left out: not listed, or 05.tmq beside 5.tmq, whose entry opens 5.tmq.
    for (const char* name : {"Сигналы/05.tmq", "Сигналы/readme.tmq", "Сигналы/12a.tmq",
                             "Сигналы/3.num", "Сигналы/1.txt", ".old/1.tmq", "4.tmq"})
        addPlain(name);

    EXPECT_EQ(run(1).size(), 6u); // two themes, four files
    expectUntouched("Сигналы/2.tmq");
    expectUntouched("Тормоза/3.tmq");
    for (const char* name : {"Сигналы/1.tmq", "Сигналы/5.tmq"})
        EXPECT_EQ(contents(name), scrambledQuestion(name)) << name;

    // An hour back, so that a rewrite shows even where the clock is coarse.
    const fs::path rewritten = native("Сигналы/1.tmq");
    fs::last_write_time(rewritten, fs::last_write_time(rewritten) - std::chrono::hours(1));
    const auto scrambledAt = fs::last_write_time(rewritten);
    EXPECT_EQ(run(-1).size(), 6u);
    for (const char* name : {"Сигналы/1.tmq", "Сигналы/2.tmq", "Сигналы/5.tmq", "Тормоза/3.tmq"})
        EXPECT_EQ(contents(name), plainQuestion(name)) << name;
    EXPECT_NE(fs::last_write_time(rewritten), scrambledAt);

    for (const char* name : {"Сигналы/05.tmq", "Сигналы/readme.tmq", "Сигналы/12a.tmq",
                             "Сигналы/3.num", "Сигналы/1.txt", ".old/1.tmq", "4.tmq"})
        expectUntouched(name);
}

// The first file that fails ends the conversion: the files before it are converted, it and
// every later one stay as they were, and the error names it.
TEST_F(BankScrambleTest, FailingFileStopsTheConversionThere) {
    struct Case {
        const char* what;
        std::function<void(BankScrambleTest&)> spoil; // turns Тормоза/1.tmq into the bad file
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](BankScrambleTest& t) { t.add("Тормоза/1.tmq", ""); }, "Файл пуст."},
        {"read-only",
         [](BankScrambleTest& t) {
             fs::permissions(t.native("Тормоза/1.tmq"), fs::perms::owner_read |
                                                            fs::perms::group_read |
                                                            fs::perms::others_read);
         },
         nullptr},
        {"missing, listed as 01.tmq",
         [](BankScrambleTest& t) {
             fs::rename(t.native("Тормоза/1.tmq"), t.native("Тормоза/01.tmq"));
         },
         nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        newBank(test.what);
        addPlain("Сигналы/1.tmq");
        addPlain("Сигналы/2.tmq");
        addPlain("Тормоза/1.tmq");
        addPlain("Тормоза/2.tmq");
        addPlain("Ход/1.tmq");
        test.spoil(*this);

        Recorder recorder;
        try {
            ScrambleBank(ScanThemes(qpath()), 1, recorder);
            ADD_FAILURE() << "no error";
        } catch (const BankScrambleError& error) {
            const std::string bad =
                UnpadQuestPath(qpath() + cp("Тормоза") + kPathSeparator + "00000001.tmq");
            EXPECT_EQ(error.file(), bad);
            const std::string message = error.what();
            EXPECT_NE(message.find("Шифрование остановлено на файле \"" + win1251::toUtf8(bad)),
                      std::string::npos)
                << message;
            if (test.reason) {
                EXPECT_NE(message.find(test.reason), std::string::npos) << message;
            }
        }
        EXPECT_EQ(recorder.events.back(), "тема Тормоза");
        for (const char* name : {"Сигналы/1.tmq", "Сигналы/2.tmq"})
            EXPECT_EQ(contents(name), scrambledQuestion(name)) << name;
        for (const char* name : {"Тормоза/2.tmq", "Ход/1.tmq"})
            expectUntouched(name);
        if (fs::exists(native("Тормоза/1.tmq")))
            expectUntouched("Тормоза/1.tmq");
    }
}

} // namespace
