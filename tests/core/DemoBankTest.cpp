// The demonstration bank in data/demo/: every question loads and can be answered.
#include "base/SafeFile.h"
#include "base/Win1251.h"
#include "core/Bank.h"
#include "core/Quest.h"
#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

// Builds the path of data/demo under the source tree in the program's own string form and ends it
// with the separator, so a file name can be appended directly, as `qpath + "null.bmp"` does below.
std::string demoBank() {
    std::string qpath;
    fromNativePath(std::filesystem::path(VINTOR_SOURCE_DIR) / "data" / "demo", qpath);
    return qpath + kPathSeparator;
}

// The variant numbers of an answer: single digits separated by single blanks.
std::vector<int> answerNumbers(const std::string& answer) {
    std::vector<int> numbers;
    for (size_t i = 0; i < answer.size(); i += 2) {
        if (answer[i] < '1' || answer[i] > '9' || (i + 1 < answer.size() && answer[i + 1] != ' '))
            return {};
        numbers.push_back(answer[i] - '0');
    }
    return numbers;
}

// Names the question by its list entry, in UTF-8, for failure messages. Index is 1-based, so entry
// Index - 1 is taken; this holds only after a successful Load has set Index.
std::string where(const TQuest& quest, const QuestionList& list) {
    return win1251::toUtf8(list[static_cast<size_t>(quest.Index) - 1]);
}

TEST(DemoBank, EveryQuestionLoadsAndItsAnswerNamesExistingVariants) {
    const ThemeList themes = ScanThemes(demoBank());
    ASSERT_GE(themes.size(), 4u);
    // Tallies ordered questions, unordered ones with several correct numbers, and files whose
    // first line lacks the plain-text marker, which count as scrambled.
    int ordered = 0, severalCorrect = 0, scrambled = 0;
    std::set<std::string> pictureTypes;
    for (const Theme& theme : themes) {
        EXPECT_GE(theme.Questions.size(), 8u) << win1251::toUtf8(theme.Name);
        EXPECT_LE(theme.Questions.size(), 20u) << win1251::toUtf8(theme.Name);
        for (size_t n = 1; n <= theme.Questions.size(); ++n) {
            TQuest quest;
            // Question numbers passed to Load run from 1, not 0.
            ASSERT_NO_THROW(quest.Load(theme.Questions, static_cast<int>(n), true));
            const std::string at = where(quest, theme.Questions);
            EXPECT_FALSE(quest.Reference.empty()) << at;
            EXPECT_FALSE(quest.Text.empty()) << at;
            EXPECT_GE(quest.Variants.size(), 2u) << at;
            const std::vector<int> numbers = answerNumbers(quest.Answer);
            ASSERT_FALSE(numbers.empty()) << at << ": " << quest.Answer;
            // The answer repeats no number when its set is as large as its list.
            EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << at;
            for (int number : numbers)
                EXPECT_LE(static_cast<size_t>(number), quest.Variants.size()) << at;
            EXPECT_TRUE(quest.IsCorrect(quest.Answer)) << at;
            ordered += quest.Ordered;
            severalCorrect += !quest.Ordered && numbers.size() > 1;
            // The list holds zero-padded names, but the file on disk carries the unpadded one, so
            // the raw bytes are read through UnpadQuestPath.
            const std::string file =
                readWholeFile(toNativePath(UnpadQuestPath(theme.Questions[n - 1])));
            // With no line end at all, find_first_of gives npos and the whole file counts as the
            // first line.
            const std::string firstLine = file.substr(0, file.find_first_of("\r\n"));
            // The file is in Windows-1251, so the marker is converted before the search.
            scrambled += firstLine.find(win1251::fromUtf8("Текст")) == std::string::npos;
            if (!quest.Picture.empty()) {
                const std::string picture = readWholeFile(toNativePath(quest.Picture));
                // Takes the last three characters of the picture path as its type, so "jpg" is
                // expected to start with the JPEG bytes and anything else with "BM".
                const std::string type = quest.Picture.substr(quest.Picture.size() - 3);
                EXPECT_EQ(picture.substr(0, 2), type == "jpg" ? "\xFF\xD8" : "BM") << at;
                pictureTypes.insert(type);
            }
        }
    }
    EXPECT_GE(ordered, 1);
    EXPECT_GE(severalCorrect, 1);
    EXPECT_EQ(scrambled, 1);
    EXPECT_EQ(pictureTypes, (std::set<std::string>{"bmp", "jpg"}));
}

TEST(DemoBank, HasNullBitmapAndCountFiles) {
    const std::string qpath = demoBank();
    EXPECT_EQ(readWholeFile(toNativePath(qpath + "null.bmp")).substr(0, 2), "BM");
    const ThemeList themes = ScanThemes(qpath);
    // ScanCounts gives one byte per theme; the last check requires that not every theme has the
    // value 1.
    const CountScanResult counts = ScanCounts(qpath, themes);
    EXPECT_EQ(counts.Error, "");
    ASSERT_EQ(counts.QuestionsPerTicket.size(), themes.size());
    EXPECT_NE(counts.QuestionsPerTicket, std::string(themes.size(), '\x01'));
}

} // namespace
