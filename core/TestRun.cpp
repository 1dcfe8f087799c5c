/*
 * Holds the test window's rules on a TestRun. start resets Marks and shows question 1. enter
 * decides what Enter does and returns Judge when judge must run; judge then moves AttemptState
 * from Fresh through Retry to Judged or Confirm and records the verdict. Navigation wraps round
 * Marks, and CurrentNo must lie between 1 and Marks.size(). RunComplete, ErrorCount and resultRows
 * read Marks once answering ends.
 */
#include "core/TestRun.h"

#include "core/Bank.h"

#include <algorithm>

namespace {

// The field less its last character (the space after the last number).
std::string withoutLastCharacter(const std::string& field) {
    // An empty field stays empty, so substr never gets a negative length.
    return field.empty() ? field : field.substr(0, field.size() - 1);
}

bool holdsSpecial(const std::string& text, const std::string& special) {
    // An empty special would be found in every text, hence the guard.
    return !special.empty() && text.find(special) != std::string::npos;
}

} // namespace

bool judgesCorrect(const TQuest& quest, const std::string& field, const std::string& special) {
    const std::string typed = withoutLastCharacter(field);
    return quest.IsCorrect(typed) || holdsSpecial(typed, special);
}

bool confirmsCorrect(const TQuest& quest, const std::string& field, const std::string& special) {
    return quest.IsCorrect(withoutLastCharacter(field)) || holdsSpecial(field, special);
}

void TestRun::start(size_t questionCount, bool isTicket) {
    IsTicket = isTicket;
    Marks.assign(questionCount, Verdict::None);
    CurrentNo = 1;
    AttemptState = Attempt::Fresh;
    Finished = false;
}

bool TestRun::answerable() const {
    return !Finished && !(IsTicket && currentMark() != Verdict::None);
}

int TestRun::previousNo() const {
    // Wraps both ways: with 5 questions, the previous of 1 is 5 and the next of 5 is 1.
    return CurrentNo == 1 ? int(Marks.size()) : CurrentNo - 1;
}

int TestRun::nextNo() const {
    return CurrentNo == int(Marks.size()) ? 1 : CurrentNo + 1;
}

int TestRun::nextUnansweredNo() const {
    const int count = int(Marks.size());
    int number = CurrentNo;
    do {
        // With 4 questions and CurrentNo 4: 4 % 4 + 1 = 1, so the search wraps to question 1;
        // coming back to CurrentNo stops it when every question has a verdict.
        number = number % count + 1;
    } while (Marks[size_t(number - 1)] != Verdict::None && number != CurrentNo);
    return number;
}

bool TestRun::tableMayOpen() const {
    return !Finished && AttemptState != Attempt::Judged && AttemptState != Attempt::Confirm;
}

bool TestRun::judge(TQuest& quest, const std::string& field, const std::string& special) {
    // at throws when CurrentNo is outside the run.
    Verdict& mark = Marks.at(size_t(CurrentNo - 1));
    if (judgesCorrect(quest, field, special)) {
        AttemptState = Attempt::Judged;
        mark = Verdict::Correct;
        quest.Given = field;
        return true;
    }
    // A ticket judges once; training allows a second try, then asks for the correct answer.
    if (AttemptState == Attempt::Fresh && !IsTicket) {
        AttemptState = Attempt::Retry;
        return false;
    }
    AttemptState = IsTicket ? Attempt::Judged : Attempt::Confirm;
    mark = Verdict::Wrong;
    quest.Given = field;
    return false;
}

EnterStep TestRun::enter(TQuest& quest, const std::string& field, const std::string& special,
                         int maxInvalid) {
    if (Finished)
        return EnterStep::Stay;
    const bool pending = AttemptState == Attempt::Judged || AttemptState == Attempt::Confirm;
    // A fresh question left empty is skipped; a retry with an empty field is judged (and stays).
    if (!pending && (currentMark() == Verdict::None || !IsTicket) &&
        (!field.empty() || AttemptState != Attempt::Fresh))
        return EnterStep::Judge;
    // Reached when judging is not due: a verdict is pending, a ticket question already has one, or
    // a fresh field is empty and the question is skipped.
    if (AttemptState == Attempt::Judged)
        quest.Given = field;
    // Confirm holds the question until the field names the correct answer or holds the special
    // symbol.
    if (AttemptState == Attempt::Confirm && !confirmsCorrect(quest, field, special))
        return EnterStep::Stay;
    // A ticket that reached maxInvalid wrong answers ends here even with unanswered questions.
    return RunComplete(maxInvalid) ? EnterStep::ShowResult : EnterStep::NextQuestion;
}

bool TestRun::RunComplete(int maxInvalid) const {
    if (std::none_of(Marks.begin(), Marks.end(), [](Verdict v) { return v == Verdict::None; }))
        return true;
    return IsTicket && std::count(Marks.begin(), Marks.end(), Verdict::Wrong) >= maxInvalid;
}

int TestRun::ErrorCount() const {
    return int(
        std::count_if(Marks.begin(), Marks.end(), [](Verdict v) { return v != Verdict::Correct; }));
}

bool TestRun::passed(int maxForValid) const {
    return IsTicket ? ErrorCount() <= maxForValid : ErrorCount() == 0;
}

bool TestRun::mayClose(int maxInvalid, bool resultShown) const {
    return !IsTicket || resultShown || RunComplete(maxInvalid);
}

bool TestRun::timeIsOver(uint32_t elapsedSeconds, int ansTime) {
    // Widened to 64 bits so ansTime * 60 cannot overflow int; with 5 minutes, 300 seconds is still
    // in time and 301 is over.
    return int64_t(elapsedSeconds) > int64_t(ansTime) * 60;
}

std::vector<ResultRow> TestRun::resultRows(const QuestionList& questions, const std::string& qpath,
                                           int tabNo, int ticketNo, int maxForValid) const {
    ResultRow common;
    common.TabNo = tabNo;
    common.TicketNo = ticketNo;
    // Passed applies the ticket rule, at most maxForValid errors, whatever IsTicket is.
    common.Passed = ErrorCount() <= maxForValid;
    common.Type = TypeCode(qpath);
    std::vector<ResultRow> rows;
    // Stops at the shorter of Marks and questions.
    for (size_t i = 0; i < Marks.size() && i < questions.size(); ++i) {
        if (Marks[i] != Verdict::Wrong)
            continue;
        rows.push_back(common);
        rows.back().Question = questionBelowQPath(qpath, questions[i]);
    }
    if (rows.empty())
        rows.push_back(common);
    return rows;
}

int TypeCode(const std::string& qpath) {
    const std::string path = withoutLastCharacter(qpath);
    for (const auto& [digit, code] : {std::pair{'1', 3}, std::pair{'2', 4}, std::pair{'3', 5}})
        if (path.find(digit) != std::string::npos)
            return code;
    return 1;
}
