#include "core/Ticket.h"

#include <cstdint>
#include <stdexcept>

QuestionList ComposeTicket(const ThemeList& themes, const std::string& questionsPerTicket,
                           const std::string& starts, int n) {
    if (questionsPerTicket.size() != themes.size() || starts.size() != themes.size())
        throw std::invalid_argument(
            "Число долей или начальных смещений билета (" +
            std::to_string(questionsPerTicket.size()) + ", " + std::to_string(starts.size()) +
            ") не совпадает с числом тем (" + std::to_string(themes.size()) + ")");
    QuestionList ticket;
    for (size_t p = 0; p < themes.size(); ++p) {
        const QuestionList& questions = themes[p].Questions;
        if (questions.empty())
            continue;
        const auto length = static_cast<int64_t>(questions.size());
        const int64_t share = static_cast<uint8_t>(questionsPerTicket[p]);
        const int64_t start = static_cast<uint8_t>(starts[p]);
        for (int64_t j = 0; j < share; ++j) {
            // Blocks of `share` questions per ticket, wrapping round the theme's list. The
            // remainder is taken non-negative, so an offset of 0 wraps to the last question.
            const int64_t position = ((share * (n - 1) + start + j - 1) % length + length) % length;
            ticket.push_back(questions[static_cast<size_t>(position)]);
        }
    }
    return ticket;
}
