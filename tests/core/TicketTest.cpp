#include "core/Ticket.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A theme of `count` questions named by their position: "name0", "name1", ...
Theme theme(const std::string& name, int count) {
    Theme t{name, {}};
    for (int i = 0; i < count; ++i)
        t.Questions.push_back(name + std::to_string(i));
    return t;
}

std::string codes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values)
        text += static_cast<char>(v);
    return text;
}

struct TicketCase {
    int length; // questions of the one theme
    int share;
    int start;
    int ticket;
    std::vector<std::string> expected;
};

class OneThemeTicket : public ::testing::TestWithParam<TicketCase> {};

TEST_P(OneThemeTicket, TakesItsBlock) {
    const TicketCase& c = GetParam();
    const ThemeList themes = {theme("q", c.length)};
    EXPECT_EQ(ComposeTicket(themes, codes({c.share}), codes({c.start}), c.ticket), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formula, OneThemeTicket,
    ::testing::Values(
        // Ten questions, three a ticket, offset 7.
        TicketCase{10, 3, 7, 1, {"q6", "q7", "q8"}}, TicketCase{10, 3, 7, 2, {"q9", "q0", "q1"}},
        TicketCase{10, 3, 7, 3, {"q2", "q3", "q4"}}, TicketCase{10, 3, 7, 4, {"q5", "q6", "q7"}},
        // A share larger than the theme repeats questions.
        TicketCase{2, 3, 1, 1, {"q0", "q1", "q0"}},
        // Large ticket numbers and offsets wrap round.
        TicketCase{7, 2, 254, 999, {"q2", "q3"}},
        // An offset of 0 takes the last question rather than a position before the first.
        TicketCase{4, 2, 0, 1, {"q3", "q0"}},
        // No questions, or a share of 0, add nothing.
        TicketCase{0, 3, 5, 1, {}}, TicketCase{5, 0, 5, 1, {}}));

TEST(ComposeTicket, ShareOf255TakesEveryQuestionInTurn) {
    const ThemeList themes = {theme("q", 5)};
    const QuestionList ticket = ComposeTicket(themes, codes({255}), codes({1}), 1);
    ASSERT_EQ(ticket.size(), 255u);
    for (size_t i = 0; i < ticket.size(); ++i)
        EXPECT_EQ(ticket[i], "q" + std::to_string(i % 5)) << i;
}

TEST(ComposeTicket, ThemesInOrderEachWithItsOwnOffset) {
    const ThemeList themes = {theme("a", 6), theme("b", 0), theme("c", 4), theme("d", 3)};
    EXPECT_EQ(ComposeTicket(themes, codes({2, 4, 1, 0}), codes({3, 1, 4, 1}), 2),
              (QuestionList{"a4", "a5", "c0"}));
}

TEST(ComposeTicket, RepeatsWhenTheThemeLengthIsAMultipleOfTheShare) {
    const ThemeList themes = {theme("a", 12)};
    // 12 / 3 = 4 tickets apart.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(ComposeTicket(themes, codes({3}), codes({9}), n),
                  ComposeTicket(themes, codes({3}), codes({9}), n + 4))
            << n;
}

TEST(ComposeTicket, RefusesSharesOrOffsetsNotMatchingTheThemes) {
    const ThemeList themes = {theme("a", 3), theme("b", 3)};
    EXPECT_THROW(ComposeTicket(themes, codes({1}), codes({1, 1}), 1), std::invalid_argument);
    EXPECT_THROW(ComposeTicket(themes, codes({1, 1}), codes({1, 1, 1}), 1), std::invalid_argument);
}

} // namespace
