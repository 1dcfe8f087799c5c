// The rules of a run in the test window, without the widgets: verdicts, attempts, judging, the end.
#pragma once

#include "core/Quest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The verdict a question of the run has: one entry of Marks per question.
enum class Verdict : unsigned char {
    None = 0,    // not answered yet
    Correct = 1, // answered correctly
    Wrong = 2,   // answered wrongly (finally, in a training run after the second try)
};

// Where the question shown stands: the values of AttemptState.
enum class Attempt : int {
    Fresh = 0,  // may be answered (or is read-only in a ticket run when it has a verdict)
    Retry = 1,  // training run: the first answer was wrong, a second try is expected
    Judged = 2, // verdict shown ("Верно!", or a wrong answer in a ticket run); waits for Enter
    Confirm = -2, // training run: the second answer was wrong; the correct one must be confirmed
};

// The answer field holds every chosen variant number followed by one space ("1 3 "). Judging
// and confirming both compare the text less its last character with the answer, but they look
// for the special symbol in different texts, and the difference is deliberate:
// - judgesCorrect (CheckAnswer) looks for it in the text less its last character;
// - confirmsCorrect (SpeedButton1Click, confirming after the second wrong answer of a training
//   run) looks for it in the full text, the final space included.
// So a special symbol " " needs two chosen numbers to judge an answer correct, while any
// non-empty field confirms. An empty special symbol never counts.
bool judgesCorrect(const TQuest& quest, const std::string& field, const std::string& special);
bool confirmsCorrect(const TQuest& quest, const std::string& field, const std::string& special);

// What Enter on the question page does (SpeedButton1Click).
enum class EnterStep {
    Stay,         // nothing: the run is over, or the correct answer has not been confirmed yet
    Judge,        // the answer field is judged (CheckAnswer)
    ShowResult,   // the run is complete: the result page ends it
    NextQuestion, // on to the next question without a verdict
};

// One row to append to the results table; the date of the run is added by the caller.
struct ResultRow {
    int TabNo = -1;
    int TicketNo = 0;
    bool Passed = false;                 // "Сдал"
    int Type = 1;                        // "Тип": TypeCode of the question directory
    std::optional<std::string> Question; // "Вопрос": a wrongly answered question, else empty
};

// The state of one run and the rules that change it. Fields carry the names the test window
// gives them; question numbers count from 1.
class TestRun {
public:
    bool IsTicket = false;
    int CurrentNo = 0;
    Attempt AttemptState = Attempt::Fresh;
    std::vector<Verdict> Marks;
    bool Finished = false;

    // A new run of questionCount questions (at least one): no verdicts, question 1 shown.
    void start(size_t questionCount, bool isTicket);

    Verdict currentMark() const { return Marks.at(size_t(CurrentNo - 1)); }
    // Whether the answer field of the question shown takes an answer: not once the run is over,
    // and in a ticket run not for a question that has a verdict.
    bool answerable() const;
    // The previous, next (both wrapping round) and next unanswered question numbers. The next
    // unanswered one passes over the question shown first and comes back to it after a full
    // cycle; when every question has a verdict it is the question shown.
    int previousNo() const;
    int nextNo() const;
    int nextUnansweredNo() const;
    // Moving between questions and opening the question table wait while a verdict or a
    // confirmation is pending.
    bool mayMove() const { return AttemptState == Attempt::Fresh; }
    bool tableMayOpen() const;

    // CheckAnswer on a non-empty answer field of the question shown: true when it is correct.
    // Sets AttemptState and the question's verdict, and the quest's Given when the answer is
    // final (correct, or wrong for the last time).
    bool judge(TQuest& quest, const std::string& field, const std::string& special);
    // SpeedButton1Click: what Enter does now. Acknowledging a verdict takes the field as the
    // given answer once more.
    EnterStep enter(TQuest& quest, const std::string& field, const std::string& special,
                    int maxInvalid);

    // Every question has a verdict, or a ticket run has maxInvalid wrong answers.
    bool RunComplete(int maxInvalid) const;
    // Questions not answered correctly, those without a verdict included.
    int ErrorCount() const;
    // The pass rule: a ticket run passes with at most maxForValid errors, a training run only
    // without any.
    bool passed(int maxForValid) const;
    // The closing rule: a ticket run keeps its window until it is complete or its result page is
    // shown.
    bool mayClose(int maxInvalid, bool resultShown) const;
    // The ticket clock: the run ends once more than ansTime minutes have passed.
    static bool timeIsOver(uint32_t elapsedSeconds, int ansTime);

    // The rows to record for a ticket: one per wrongly answered question, in run order, naming
    // it below the question directory; a single row without a question when there is none.
    // Questions without a verdict count as errors but get no row.
    std::vector<ResultRow> resultRows(const QuestionList& questions, const std::string& qpath,
                                      int tabNo, int ticketNo, int maxForValid) const;
};

// 3, 4 or 5 when the question directory without its final separator holds the digit 1, 2 or 3
// (searched in that order), else 1.
int TypeCode(const std::string& qpath);
