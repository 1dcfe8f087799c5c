// FIFOs and devices where question files, count files, pictures and the store belong: refused or
// skipped, never read. A regression blocks or fills the memory: CTest's time limit ends it.
#include "core/Bank.h"
#include "core/Quest.h"
#include "platform/Registry.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TempRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

// A valid question, so the theme counts exactly one.
const std::string kQuestion = cp("Текст\r\n\r\n1\r\nСправка\r\n\r\nВопрос\r\n\r\nДа\r\n");

class SpecialFiles : public ::testing::Test {
protected:
    // Next to the one real question are FIFOs where a picture (1.jpg), a question (5.tmq) and a
    // count file (3.num) belong, and 6.tmq is a symlink to /dev/zero. Reading a FIFO with no
    // writer blocks, and reading /dev/zero never ends.
    void SetUp() override {
        dir.write("null.bmp", "BM");
        dir.write("Тема/1.tmq", kQuestion);
        ASSERT_EQ(mkfifo(native("1.jpg").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(native("5.tmq").c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", native("6.tmq"));
        ASSERT_EQ(mkfifo(native("3.num").c_str(), 0600), 0);
    }

    fs::path native(const char* name) const { return dir.path() / toNativePath(cp("Тема")) / name; }
    // The theme directory as question paths are listed, in the bank's encoding, ending with the
    // separator.
    std::string theme() const { return dir.qpath() + cp("Тема") + kPathSeparator; }
    // The bank is given here by its native path, not dir.qpath().
    ProcessResult bank(const std::vector<std::string>& arguments) const {
        std::vector<std::string> all{"--qpath", dir.path().string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runProcess(VINTOR_BANK, all);
    }

    TempRegistry store;
    TempDir dir;
};

TEST_F(SpecialFiles, ListingSkipsThemAndSaysSo) {
    SkippedEntries skipped;
    const ThemeList themes = ScanThemes(dir.qpath(), &skipped);
    ASSERT_EQ(themes.size(), 1u);
    // Only the real question is listed; the list spells its number padded to eight digits.
    EXPECT_EQ(themes[0].Questions, QuestionList{theme() + "00000001.tmq"});
    const CountScanResult counts = ScanCounts(dir.qpath(), themes);
    EXPECT_EQ(counts.QuestionsPerTicket, "\x01");
    // The entries skipped by both scans are joined and sorted, so the check does not depend on
    // scan order. The picture FIFO is not among them: it is only left unused, as the show check
    // below confirms.
    skipped.insert(skipped.end(), counts.skipped.begin(), counts.skipped.end());
    const std::string sep(1, kPathSeparator);
    std::vector<std::string> told;
    for (const SkippedEntry& entry : skipped)
        told.push_back(entry.name + " | " + entry.reason);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{
                        "Тема" + sep + "3.num | не файл числа вопросов: это не обычный файл",
                        "Тема" + sep + "5.tmq | не вопрос: это не обычный файл",
                        "Тема" + sep + "6.tmq | не вопрос: это не обычный файл",
                    }));

    const ProcessResult themesRun = bank({"themes"});
    EXPECT_EQ(themesRun.exitCode, 0) << themesRun.err;
    EXPECT_EQ(themesRun.out, "Тема\t1\t1\n");
    // The themes command prints the theme with its counts and reports each skipped entry on
    // standard error, with "/" in its name.
    EXPECT_THAT(themesRun.err,
                HasSubstr("Пропущено: \"Тема/5.tmq\": не вопрос: это не обычный файл"));

    const ProcessResult shown = bank({"show", "--theme", "Тема"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("\"Picture\":\"\"")) << "a FIFO is no picture";
}

TEST_F(SpecialFiles, LoadingOneIsRefusedWithoutReadingIt) {
    // 5.tmq is a FIFO and 6.tmq leads to a device. Loading, scrambling and show must all refuse
    // each one without opening it for reading.
    for (const char* name : {"5.tmq", "6.tmq"}) {
        SCOPED_TRACE(name);
        TQuest quest;
        EXPECT_THAT([&] { quest.Load({theme() + name}, 1, true); },
                    testing::ThrowsMessage<FileError>(HasSubstr("это не обычный файл")));
        EXPECT_THROW(ScrambleFile(theme() + name, 1), FileError);
        const ProcessResult shown = runProcess(VINTOR_BANK, {"show", native(name).string()});
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_THAT(shown.err, HasSubstr("\": это не обычный файл"));
    }
}

TEST_F(SpecialFiles, StoreThatIsNoRegularFileIsRefused) {
    // The store file is replaced first by a FIFO, then by a symlink to /dev/zero. Opening a key
    // fails with a reason, and config show exits 1 without printing anything.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "/dev/zero");
        fs::remove(store.file());
        if (fifo)
            ASSERT_EQ(mkfifo(store.file().c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", store.file());
        registry::Key key;
        EXPECT_FALSE(key.open("Software", false));
        EXPECT_THAT(key.failure(), HasSubstr("это не обычный файл"));
        const ProcessResult shown = runProcess(VINTOR_BANK, {"config", "show"});
        EXPECT_EQ(shown.exitCode, 1);
        EXPECT_THAT(shown.err, HasSubstr("это не обычный файл"));
        EXPECT_EQ(shown.out, "");
    }
}

} // namespace
