// The rules of a run: judging and confirming, attempts, Enter, completion, errors, rows to record.
#include "core/TestRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a question with only the answer text and the ordered flag set, the two fields the cases
// below vary.
TQuest quest(const std::string& answer, bool ordered = false) {
    TQuest q;
    q.Answer = answer;
    q.Ordered = ordered;
    return q;
}

// Marks from a text: '.' no verdict, '+' correct, '-' wrong.
std::vector<Verdict> marks(const std::string& text) {
    // Each character gives one mark, so the text length is the question count; any character other
    // than '+' or '-' becomes None, e.g. "+-." gives Correct, Wrong, None.
    std::vector<Verdict> result;
    for (char c : text)
        result.push_back(c == '+' ? Verdict::Correct : c == '-' ? Verdict::Wrong : Verdict::None);
    return result;
}

// start() runs first to size the marks and reset the run; the marks and current number are then
// overwritten so a test can begin in the middle of a run. Question numbers count from 1.
TestRun runWith(const std::string& verdicts, bool isTicket, int currentNo = 1) {
    TestRun run;
    run.start(verdicts.size(), isTicket);
    run.Marks = marks(verdicts);
    run.CurrentNo = currentNo;
    return run;
}

// One row of the answer table, with the answer as stored, whether its order matters, the special
// symbol and the expected results of both checks.
struct AnswerCase {
    const char* answer;
    bool ordered;
    const char* field; // as the answer field holds it
    const char* special;
    bool judged;    // judgesCorrect
    bool confirmed; // confirmsCorrect
};

TEST(TestRunRules, JudgingAndConfirmingLookForTheSpecialSymbolInDifferentTexts) {
    // An unordered answer accepts its numbers in any order and an ordered one only in the stored
    // order. A subset of the numbers is wrong. A special symbol found in the field counts as
    // correct: "3 " passes with special "3" though the answer is "2". An empty special symbol
    // never turns a wrong field into a right one.
    const AnswerCase cases[] = {
        {"2", false, "2 ", "", true, true},
        {"2", false, "1 ", "", false, false},
        {"2", false, "", "", false, false},
        {"1 3", false, "3 1 ", "", true, true},
        {"1 3", true, "3 1 ", "", false, false},
        {"1 3", true, "1 3 ", "", true, true},
        {"1 3", false, "1 ", "", false, false},
        {"2", false, "1 ", "*", false, false},
        {"2", false, "3 ", "3", true, true},
        // A space as the special symbol: the judged text has one only between two numbers, the
        // confirmed text always ends with one.
        {"2", false, "1 ", " ", false, true},
        {"2", false, "1 3 ", " ", true, true},
        {"2", false, "", " ", false, false},
    };
    // SCOPED_TRACE names the failing row, since every case runs inside this one test.
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::string("answer \"") + c.answer + "\", field \"" + c.field +
                     "\", special \"" + c.special + "\"");
        const TQuest q = quest(c.answer, c.ordered);
        EXPECT_EQ(judgesCorrect(q, c.field, c.special), c.judged);
        EXPECT_EQ(confirmsCorrect(q, c.field, c.special), c.confirmed);
    }
}

struct JudgeCase {
    bool isTicket;
    std::vector<const char*> fields; // judged in turn on question 1, whose answer is "2"
    Attempt state;
    Verdict mark;
    const char* given;
};

TEST(TestRunRules, JudgingCountsAttempts) {
    // In training a first wrong answer leaves Retry, with no mark and nothing stored. The second
    // answer is final: right gives Judged, and wrong gives Confirm with a Wrong mark and the
    // answer stored. A ticket marks its first answer at once, right or wrong.
    const JudgeCase cases[] = {
        {false, {"2 "}, Attempt::Judged, Verdict::Correct, "2 "},
        {false, {"1 "}, Attempt::Retry, Verdict::None, ""},
        {false, {"1 ", "2 "}, Attempt::Judged, Verdict::Correct, "2 "},
        {false, {"1 ", "3 "}, Attempt::Confirm, Verdict::Wrong, "3 "},
        {true, {"2 "}, Attempt::Judged, Verdict::Correct, "2 "},
        {true, {"1 "}, Attempt::Judged, Verdict::Wrong, "1 "},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.isTicket ? "ticket" : "training") + ", last answer " +
                     c.fields.back());
        // Two questions, so the test can check that judging question 1 leaves the mark of question
        // 2 untouched.
        TestRun run = runWith("..", c.isTicket);
        TQuest q = quest("2");
        bool correct = false;
        for (const char* field : c.fields)
            correct = run.judge(q, field, "");
        // correct holds the result of the last judge call, and it must agree with the final mark.
        EXPECT_EQ(correct, c.mark == Verdict::Correct);
        EXPECT_EQ(run.AttemptState, c.state);
        EXPECT_EQ(run.Marks[0], c.mark);
        EXPECT_EQ(run.Marks[1], Verdict::None);
        EXPECT_EQ(q.Given, c.given);
        // After any judging the run refuses to move to another question; the table may open only
        // while a retry is pending.
        EXPECT_EQ(run.mayMove(), false);
        EXPECT_EQ(run.tableMayOpen(), c.state == Attempt::Retry);
    }
}

struct EnterCase {
    const char* name;
    bool isTicket;
    const char* marks; // question 1 is shown
    Attempt state;
    const char* field;
    int maxInvalid;
    EnterStep step;
};

TEST(TestRunRules, EnterJudgesAcknowledgesOrMovesOn) {
    // On a fresh non-empty field Enter asks for judging, and on a fresh empty one it skips ahead,
    // yet a pending retry is judged even when empty. A ticket question with a verdict is passed
    // over, while a training question is judged again. In Judged state Enter moves on, or shows
    // the result once every mark is set or a ticket reaches maxInvalid wrong answers; a limit of 0
    // ends a ticket at once. In Confirm state Enter stays until the field matches.
    const EnterCase cases[] = {
        {"fresh answer", false, "..", Attempt::Fresh, "1 ", 3, EnterStep::Judge},
        {"fresh and empty: skipped", false, "..", Attempt::Fresh, "", 3, EnterStep::NextQuestion},
        {"retry with an empty field is judged", false, "..", Attempt::Retry, "", 3,
         EnterStep::Judge},
        {"training answers a question again", false, "-.", Attempt::Fresh, "2 ", 3,
         EnterStep::Judge},
        {"ticket question with a verdict is read-only", true, "-.", Attempt::Fresh, "1 ", 3,
         EnterStep::NextQuestion},
        {"verdict acknowledged", false, "+.", Attempt::Judged, "2 ", 3, EnterStep::NextQuestion},
        {"last verdict acknowledged", false, "++", Attempt::Judged, "2 ", 3, EnterStep::ShowResult},
        {"confirmation not matching", false, "-.", Attempt::Confirm, "1 ", 3, EnterStep::Stay},
        {"confirmation empty", false, "-.", Attempt::Confirm, "", 3, EnterStep::Stay},
        {"confirmed", false, "-.", Attempt::Confirm, "2 ", 3, EnterStep::NextQuestion},
        {"ticket with MaxInvalid wrong answers", true, "--.", Attempt::Judged, "1 ", 2,
         EnterStep::ShowResult},
        {"ticket with MaxInvalid 0", true, "...", Attempt::Fresh, "", 0, EnterStep::ShowResult},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRun run = runWith(c.marks, c.isTicket);
        run.AttemptState = c.state;
        TQuest q = quest("2");
        // "old" shows whether enter wrote the field: steps that ask for judging leave it, and only
        // acknowledging a Judged verdict copies the field into Given.
        q.Given = "old";
        EXPECT_EQ(run.enter(q, c.field, "", c.maxInvalid), c.step);
        EXPECT_EQ(q.Given, c.state == Attempt::Judged ? c.field : "old");
    }
    // A finished run ignores Enter, whatever the field holds.
    TestRun finished = runWith("..", false);
    finished.Finished = true;
    TQuest q = quest("2");
    EXPECT_EQ(finished.enter(q, "2 ", "", 3), EnterStep::Stay);
}

struct OutcomeCase {
    const char* marks;
    bool isTicket;
    int maxInvalid;
    int maxForValid;
    bool complete;
    int errors;
    bool passed;
    bool mayClose; // before the result page is shown
};

TEST(TestRunRules, CompletionErrorsAndThePassRule) {
    // Errors count Wrong and no-verdict marks alike, so "+-.+" has 2. A ticket passes while its
    // errors are at most maxForValid: 1 error with limit 1 passes and 2 fail. In these cases a
    // training run passes only when every mark is correct, whatever maxForValid is. A ticket
    // completes when every mark is set or its wrong answers reach maxInvalid, as "--.." does with
    // 2; training ignores that limit.
    const OutcomeCase cases[] = {
        {"+-++", true, 3, 1, true, 1, true, true},   {"+--+", true, 3, 1, true, 2, false, true},
        {"+-.+", true, 3, 2, false, 2, true, false}, {"--..", true, 2, 0, true, 4, false, true},
        {"....", true, 0, 0, true, 4, false, true},  {"+.", false, 0, 5, false, 1, false, true},
        {"++", false, 3, 0, true, 0, true, true},    {"+-", false, 1, 5, true, 1, false, true},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.isTicket ? "ticket " : "training ") + c.marks);
        const TestRun run = runWith(c.marks, c.isTicket);
        EXPECT_EQ(run.RunComplete(c.maxInvalid), c.complete);
        EXPECT_EQ(run.ErrorCount(), c.errors);
        EXPECT_EQ(run.passed(c.maxForValid), c.passed);
        // Only the incomplete ticket refuses to close; with the second argument true every run may
        // close.
        EXPECT_EQ(run.mayClose(c.maxInvalid, false), c.mayClose);
        EXPECT_TRUE(run.mayClose(c.maxInvalid, true));
    }
}

struct MoveCase {
    const char* marks;
    int current;
    int previous;
    int next;
    int nextUnanswered;
};

TEST(TestRunRules, MovingBetweenQuestionsWrapsRound) {
    // Previous and next wrap at both ends: from 5 of 5, next is 1, and from 1, previous is 5.
    // nextUnanswered searches for a None mark, starting after the current question and wrapping
    // round: "+.+.+" on 4 gives 2, and "++.++" on 3 comes back to 3. Wrong marks count as answered
    // ("-.-+" on 3 gives 2). With nothing unanswered it stays put ("+++++" on 2 gives 2).
    const MoveCase cases[] = {
        {".....", 1, 5, 2, 2}, {".....", 5, 4, 1, 1}, {"++.++", 3, 2, 4, 3}, {"+.+.+", 4, 3, 5, 2},
        {"+++++", 2, 1, 3, 2}, {".", 1, 1, 1, 1},     {"-.-+", 3, 2, 4, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.marks) + " on " + std::to_string(c.current));
        const TestRun run = runWith(c.marks, false, c.current);
        EXPECT_EQ(run.previousNo(), c.previous);
        EXPECT_EQ(run.nextNo(), c.next);
        EXPECT_EQ(run.nextUnansweredNo(), c.nextUnanswered);
    }
}

// A verdict locks a ticket question but not a training one; a finished run locks every question.
TEST(TestRunRules, ATicketQuestionWithAVerdictIsReadOnly) {
    EXPECT_TRUE(runWith(".", true).answerable());
    EXPECT_FALSE(runWith("-", true).answerable());
    EXPECT_FALSE(runWith("+", true).answerable());
    EXPECT_TRUE(runWith("-", false).answerable());
    TestRun finished = runWith(".", false);
    finished.Finished = true;
    EXPECT_FALSE(finished.answerable());
}

TEST(TestRunRules, StartingARunForgetsTheLastOne) {
    TestRun run = runWith("+-", true, 2);
    run.AttemptState = Attempt::Judged;
    run.Finished = true;
    // start clears Finished and IsTicket as well, and resizes the marks to the new count.
    run.start(3, false);
    EXPECT_EQ(run.Marks, marks("..."));
    EXPECT_EQ(run.CurrentNo, 1);
    EXPECT_EQ(run.AttemptState, Attempt::Fresh);
    EXPECT_FALSE(run.Finished);
    EXPECT_FALSE(run.IsTicket);
}

TEST(TestRunRules, TheClockEndsTheRunPastTheAllowedMinutes) {
    // The first argument is seconds and the second minutes: 60 seconds of a 1-minute limit is not
    // over, and 61 is. In the last case the minutes times 60 exceed a 32-bit int, yet the run must
    // not count as over.
    EXPECT_FALSE(TestRun::timeIsOver(60, 1));
    EXPECT_TRUE(TestRun::timeIsOver(61, 1));
    EXPECT_TRUE(TestRun::timeIsOver(1, 0));
    EXPECT_FALSE(TestRun::timeIsOver(4294967, 2147483647));
}

TEST(TestRunRules, TypeCodeFromTheDigitsOfTheQuestionDirectory) {
    // A path without digits, and the empty path, give 1. A digit after the last separator, as in
    // "/exam/Вопросы/1", leaves the code at 1.
    const std::pair<const char*, int> cases[] = {
        {"/exam/Вопросы/", 1},
        {"/exam/Вопросы 2/", 4},
        {"/exam/Вопросы 3/", 5},
        {"/exam/3/Вопросы 1/", 3},
        {"/exam/Вопросы 32/", 4},
        {"/exam/Вопросы/1", 1},
        {"", 1},
    };
    for (const auto& [qpath, code] : cases)
        EXPECT_EQ(TypeCode(cp(qpath)), code) << qpath;
}

// A ticket of five: questions 2 and 4 wrong, 5 without a verdict.
TEST(TestRunRules, ResultRowsNameTheWrongQuestionsBelowTheQuestionDirectory) {
    TempDir dir;
    // The questions lie in a theme directory below the question path. A row names a wrong question
    // relative to that path, with a backslash and the number without its leading zeros:
    // "00000002.tmq" becomes "2.tmq".
    const std::string theme = dir.qpath() + cp("Сигналы") + kPathSeparator;
    const QuestionList questions = {theme + "00000001.tmq", theme + "00000002.tmq",
                                    theme + "00000010.tmq", theme + "00000004.tmq",
                                    theme + "00000005.tmq"};
    const TestRun run = runWith("+-+-.", true);

    // Rows go to the two Wrong marks only; the unanswered fifth question gets no row. The
    // arguments are personnel number 4512, ticket 17 and 3 allowed errors, and each row carries
    // the same Passed.
    const std::vector<ResultRow> rows = run.resultRows(questions, dir.qpath(), 4512, 17, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Question, cp("Сигналы\\2.tmq"));
    EXPECT_EQ(rows[1].Question, cp("Сигналы\\4.tmq"));
    for (const ResultRow& row : rows) {
        EXPECT_EQ(row.TabNo, 4512);
        EXPECT_EQ(row.TicketNo, 17);
        EXPECT_TRUE(row.Passed); // three errors, the unanswered one included
        EXPECT_EQ(row.Type, TypeCode(dir.qpath()));
    }
    // Two allowed errors fail the same three errors.
    EXPECT_FALSE(run.resultRows(questions, dir.qpath(), 4512, 17, 2)[0].Passed);

    // With no Wrong mark a single row without a question is recorded. All correct passes with 0
    // allowed errors, while all unanswered fails, since its five None marks are errors.
    for (const char* noneWrong : {"+++++", "....."}) {
        const std::vector<ResultRow> one =
            runWith(noneWrong, true).resultRows(questions, dir.qpath(), 4512, 17, 0);
        ASSERT_EQ(one.size(), 1u) << noneWrong;
        EXPECT_EQ(one[0].Question, std::nullopt);
        EXPECT_EQ(one[0].Passed, noneWrong[0] == '+');
    }
}

} // namespace
