// The test window in ticket runs and at the end of a run: the clock, the closing rule, the result
// page and looking back at a question from it.
#include "TrenFormTestHarness.h"

#include "core/ConfigUnit.h"
#include "station/AviAnimation.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace {

QString text(TrenRun& run, const char* label) {
    return run.find<QLabel>(label)->text();
}

// Texts of column c, top row first.
QStringList column(QTableWidget* grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts << grid->item(r, c)->text();
    return texts;
}

// Colour at a viewport point, mapped into the grabbed image's frame. Unlike cellColour, this can
// land on a grid line.
QColor pixel(QTableWidget* grid, const QPoint& viewportPoint) {
    return grid->grab().toImage().pixelColor(grid->viewport()->mapTo(grid, viewportPoint));
}

} // namespace

class TrenFormTicketTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheClockInsteadOfClose() {
        TrenRun run(sameAnswers(2));
        // A ticket run shows the clock in place of the close button, and TotalLabel shows the
        // harness's AnsTime of 25 minutes.
        QVERIFY(run.startTicket(7));
        QVERIFY(!run.find<QPushButton>("TestCloseBtn")->isVisible());
        QVERIFY(run.find<QLabel>("ElapsedLabel")->isVisible());
        QCOMPARE(text(run, "ElapsedLabel"), QStringLiteral("00:00"));
        QCOMPARE(text(run, "TotalLabel"), QStringLiteral("25:00"));
        auto* timer = run.find<QTimer>("Timer1");
        QVERIFY(timer->isActive());
        // The timer ticks once per second.
        QCOMPARE(timer->interval(), 1000);
    }

    void oneAttemptAndReadOnlyVerdicts() {
        TrenRun run(sameAnswers(3));
        QVERIFY(run.startTicket(7));
        auto* edit = run.find<QLineEdit>("Edit1");
        // In a ticket a wrong answer is final: there is no retry, the field is locked, and the
        // message cites the question's reference from the harness.
        run.answer("1");
        QCOMPARE(run.message(), QStringLiteral("Неверно! См. Правила, п. 1"));
        QCOMPARE(int(run.state().AttemptState), 2);
        QCOMPARE(int(run.state().Marks[0]), 2);
        QVERIFY(!edit->isEnabled());
        QCOMPARE(run.field(), QStringLiteral("1 "));
        // The correct answer is shown, but the prompt to enter it is not.
        QCOMPARE(text(run, "ValidAnsLabel"), QStringLiteral("2"));
        QVERIFY(!run.find<QLabel>("EnterValidLabel")->isVisible());
        // Neither Esc nor Backspace changes a judged answer or closes the window.
        run.press(Qt::Key_Escape);
        run.press(Qt::Key_Backspace);
        QVERIFY(run.form().isVisible());
        QCOMPARE(run.field(), QStringLiteral("1 "));
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));

        // Esc only empties the field; closing is refused until the run is complete.
        run.type("3");
        run.press(Qt::Key_Escape);
        QCOMPARE(run.field(), QString());
        run.form().close();
        QVERIFY(run.form().isVisible());

        // Going back shows the verdict read-only, with WasLabel naming it.
        run.press(Qt::Key_Left);
        QCOMPARE(run.number(), QStringLiteral("1 / 3"));
        QVERIFY(!edit->isEnabled());
        QCOMPARE(run.field(), QStringLiteral("1 "));
        QCOMPARE(run.message(), QStringLiteral("Ответ на этот вопрос уже дан."));
        QCOMPARE(text(run, "WasLabel"), QStringLiteral("неверный"));
        run.enter(); // moves on to the next question without a verdict
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QVERIFY(!run.state().Finished);
    }

    void endedByMaxInvalid() {
        TrenRun run(sameAnswers(5));
        // This is set after building the run, because the constructor sets MaxInvalid to 3.
        Config.MaxInvalid = 2;
        QVERIFY(run.startTicket(7));
        run.answer("1");
        run.enter();
        run.answer("2");
        run.enter();
        run.answer("3");
        // The second wrong verdict reaches MaxInvalid 2, yet the run ends only at the Enter that
        // follows it.
        QCOMPARE(run.page(), 0);
        run.enter();
        QCOMPARE(run.page(), 1);
        QVERIFY(run.state().Finished);
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Билет не сдан"));
        auto* clip = run.find<AviAnimation>("Animate");
        QCOMPARE(clip->clipName(), QStringLiteral("WRONG"));
        QVERIFY(clip->isPlaying());
        QCOMPARE(text(run, "QCntLabel"), QStringLiteral("5"));
        // Errors are the 2 wrong answers plus questions 4 and 5, which were never answered: 4 of
        // 5.
        QCOMPARE(text(run, "BadCntLabel"), QStringLiteral("4"));
        QCOMPARE(text(run, "BiletLabel"), QStringLiteral("7"));
        // No examinee was given, so MashLabel stays empty.
        QCOMPARE(text(run, "MashLabel"), QString());
        QVERIFY(run.find<QTableWidget>("RGrid")->hasFocus());
        QVERIFY(!run.find<QTimer>("Timer1")->isActive());

        // Esc on the result page closes the window and also stops and clears the clip.
        run.press(Qt::Key_Escape);
        QVERIFY(!run.form().isVisible());
        QVERIFY(!clip->isPlaying());
        QVERIFY(clip->clipName().isEmpty());
    }

    void maxInvalidZeroEndsAtTheFirstEnterThatDoesNotJudge() {
        TrenRun run(sameAnswers(3));
        Config.MaxInvalid = 0;
        QVERIFY(run.startTicket(7));
        // With MaxInvalid 0 even a right answer does not end the run; the Enter after it does.
        // Both unanswered questions then count, giving 2 errors.
        run.answer("2");
        QCOMPARE(run.page(), 0);
        run.enter();
        QCOMPARE(run.page(), 1);
        QCOMPARE(text(run, "BadCntLabel"), QStringLiteral("2"));
    }

    // Right, wrong, right with MaxForValid 1: passed. The table lists every answer.
    void endedByTheLastVerdict() {
        TrenRun run({"1 3", "2", "4"});
        Config.MaxForValid = 1;
        QVERIFY(run.startTicket(12));
        // "31" is judged right against "1 3", and the table later shows it as typed, "3 1 ".
        run.answer("31");
        run.enter();
        // This answer is wrong. One error is within MaxForValid 1, so the ticket still passes.
        run.answer("3");
        run.enter();
        run.answer("4");
        run.enter();
        QCOMPARE(run.page(), 1);
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Билет сдан"));
        QCOMPARE(run.find<AviAnimation>("Animate")->clipName(), QStringLiteral("RIGHT"));
        QCOMPARE(text(run, "BadCntLabel"), QStringLiteral("1"));

        auto* grid = run.find<QTableWidget>("RGrid");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->columnCount(), 3);
        QStringList headings;
        for (int c = 0; c < 3; ++c)
            headings << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{" Вопрос ", " Правильный ответ ", " Ваш ответ "}));
        QCOMPARE(column(grid, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(grid, 1), (QStringList{"1 3", "2", "4"}));
        QCOMPARE(column(grid, 2), (QStringList{"3 1 ", "3 ", "4 "}));

        // Columns as wide as their headings ("без ответа" for the last), answers do not count.
        const QFontMetrics metrics(grid->font());
        QCOMPARE(grid->columnWidth(0), metrics.horizontalAdvance(headings[0]) + 3);
        QCOMPARE(grid->columnWidth(1), metrics.horizontalAdvance(headings[1]) + 3);
        QCOMPARE(grid->columnWidth(2), qMax(metrics.horizontalAdvance(headings[2]),
                                            metrics.horizontalAdvance("без ответа")) +
                                           3);
        // Row height is the font height plus 3.
        QCOMPARE(grid->rowHeight(0), metrics.height() + 3);
        // The table's width leaves room for a vertical scroll bar beside the three columns.
        QCOMPARE(grid->width(), grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2) +
                                    grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

        // Rows in the colour of their verdict, the selected cell navy, gray lines between.
        QCOMPARE(cellColour(grid, 0, 0), QColor(0, 0, 128));
        // Row 1 is red in every column and the other rows are green; (0, 0) is navy only because
        // it is the current cell.
        QCOMPARE(cellColour(grid, 0, 1), QColor(0, 128, 0));
        QCOMPARE(cellColour(grid, 1, 0), QColor(255, 0, 0));
        QCOMPARE(cellColour(grid, 1, 2), QColor(255, 0, 0));
        QCOMPARE(cellColour(grid, 2, 1), QColor(0, 128, 0));
        const QRect cell = grid->visualRect(grid->model()->index(1, 1));
        // Cell (1, 1) has gray lines along its top and right edges.
        QCOMPARE(pixel(grid, QPoint(cell.center().x(), cell.top())), QColor(128, 128, 128));
        QCOMPARE(pixel(grid, QPoint(cell.right(), cell.center().y())), QColor(128, 128, 128));
        const QRect first = grid->visualRect(grid->model()->index(0, 1));
        // No line is drawn above the first row or to the right of the last column, so those edges
        // keep the cell's own colour.
        QCOMPARE(pixel(grid, QPoint(first.center().x(), first.top())), QColor(0, 128, 0));
        const QRect last = grid->visualRect(grid->model()->index(1, 2));
        QCOMPARE(pixel(grid, QPoint(last.right(), last.center().y())), QColor(255, 0, 0));
    }

    // AnsTime 1: the colon blinks, and the run ends once 61 whole seconds have passed, here
    // while the question table is open.
    void endedByTheClock() {
        TrenRun run(sameAnswers(4));
        Config.AnsTime = 1;
        QVERIFY(run.startTicket(3));
        auto* elapsed = run.find<QLabel>("ElapsedLabel");
        // AnsTime 1 gives a total of "1:00".
        QCOMPARE(text(run, "TotalLabel"), QStringLiteral("1:00"));
        run.answer("2");
        run.enter();
        run.find<QTimer>("Timer1")->setInterval(1); // the fake clock says how much time passed
        const uint32_t start = run.clock().tickCount();
        // Elapsed time counts whole seconds, and the colon shows on even seconds: 1000 ms gives
        // "00 01", and 2999 ms is still 2 seconds, giving "00:02".
        run.clock().setTickCount(start + 1000);
        QTRY_COMPARE(elapsed->text(), QStringLiteral("00 01"));
        run.clock().setTickCount(start + 2999);
        QTRY_COMPARE(elapsed->text(), QStringLiteral("00:02"));
        // 60999 ms is still 60 whole seconds, so the run goes on.
        run.clock().setTickCount(start + 60999);
        QTRY_COMPARE(elapsed->text(), QStringLiteral("01:00"));
        QCOMPARE(run.page(), 0);
        run.press(Qt::Key_F1);
        QVERIFY(run.find<QTableWidget>("Grid")->isVisible());

        // At 61000 ms the 61st second ends the run; the open table closes and the result page
        // appears.
        run.clock().setTickCount(start + 61000);
        QTRY_COMPARE(run.page(), 1);
        QCOMPARE(elapsed->text(), QStringLiteral("01 01"));
        QVERIFY(!run.find<QTableWidget>("Grid")->isVisibleTo(&run.form()));
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Билет не сдан"));
        // One right answer and three unanswered questions give 3 errors, each unanswered one
        // listed as "без ответа".
        QCOMPARE(text(run, "BadCntLabel"), QStringLiteral("3"));
        QCOMPARE(column(run.find<QTableWidget>("RGrid"), 2),
                 (QStringList{"2 ", "без ответа", "без ответа", "без ответа"}));

        // Looking back from the result page: the table stays closed.
        run.enter();
        QCOMPARE(run.page(), 0);
        QVERIFY(!run.find<QTableWidget>("Grid")->isVisible());
    }

    void minutesPastNinetyNineAreShownWhole() {
        TrenRun run(sameAnswers(1));
        Config.AnsTime = 200;
        QVERIFY(run.startTicket(3));
        run.find<QTimer>("Timer1")->setInterval(1);
        // 123 minutes and 4 seconds in ms; the minutes keep all three digits.
        run.clock().advance(123 * 60 * 1000 + 4000);
        QTRY_COMPARE(text(run, "ElapsedLabel"), QStringLiteral("123:04"));
    }

    // Closing right after the last verdict builds the result page first.
    void closingAfterTheLastVerdictKeepsTheOutcome() {
        TrenRun run(sameAnswers(2));
        QVERIFY(run.startTicket(9));
        run.answer("2");
        run.enter();
        // The last verdict is given but not confirmed with Enter. Now that every question has a
        // verdict, close() is accepted, and the result page is built first.
        run.answer("2");
        run.form().close();
        QVERIFY(!run.form().isVisible());
        QVERIFY(run.state().Finished);
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Билет сдан"));
    }

    void trainingResults_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("errors");
        QTest::newRow("no errors") << QStringList{"2", "2"} << "Ошибок не допущено"
                                   << "RIGHT"
                                   << "0";
        // A wrong first try followed by a right one counts no error; two wrong tries on question 2
        // count one.
        QTest::newRow("wrong then right") << QStringList{"2", "1", "2"} << "Ошибок не допущено"
                                          << "RIGHT"
                                          << "0";
        QTest::newRow("two wrong") << QStringList{"2", "1", "3", "2"} << "Были допущены ошибки"
                                   << "WRONG"
                                   << "1";
    }

    void trainingResults() {
        QFETCH(QStringList, answers);
        TrenRun run(sameAnswers(2));
        run.form().TicketNo = 44; // left from an earlier ticket
        QVERIFY(run.startTraining());
        for (const QString& answer : answers) {
            run.answer(answer);
            // Enter is pressed only while a verdict waits, AttemptState 2. After a first wrong
            // answer the state is 1, and the next answer goes to the same question.
            if (int(run.state().AttemptState) == 2)
                run.enter();
        }
        QCOMPARE(run.page(), 1);
        QTEST(text(run, "ResMsgLabel"), "headline");
        QTEST(run.find<AviAnimation>("Animate")->clipName(), "clip");
        QTEST(text(run, "BadCntLabel"), "errors");
        QCOMPARE(text(run, "MashLabel"), QString());
        // Training does not touch TicketNo, so the result page shows the 44 set before the run.
        QCOMPARE(text(run, "BiletLabel"), QStringLiteral("44"));
        QCOMPARE(text(run, "QCntLabel"), QStringLiteral("2"));
    }

    void lookingBackFromTheResultPage() {
        TrenRun run(sameAnswers(3));
        QVERIFY(run.startTraining());
        for (const char* answer : {"2", "1", "3", "2", "2"}) {
            run.answer(answer);
            if (int(run.state().AttemptState) == 2)
                run.enter();
        }
        QCOMPARE(run.page(), 1);
        auto* grid = run.find<QTableWidget>("RGrid");
        // Question 2 is listed with "3 ", the second of its two wrong answers.
        QCOMPARE(column(grid, 2), (QStringList{"2 ", "3 ", "2 "}));

        // Down selects question 2, and Enter opens it read-only on the question page.
        run.press(Qt::Key_Down);
        run.enter();
        QCOMPARE(run.page(), 0);
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QVERIFY(!run.find<QLineEdit>("Edit1")->isEnabled());
        QCOMPARE(run.field(), QStringLiteral("3 "));
        QCOMPARE(run.message(), QStringLiteral("Ответ на этот вопрос уже дан."));
        // Neither the disabled field nor any other control of the page holds focus.
        QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget() == &run.form());
        // Read-only: no moving, no table, no typing.
        run.press(Qt::Key_Left);
        run.press(Qt::Key_F1);
        run.type("1");
        run.clickVariant(1);
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QVERIFY(!run.find<QTableWidget>("Grid")->isVisible());
        QCOMPARE(run.field(), QStringLiteral("3 "));
        // Esc returns to the result page, with the answer table focused again.
        run.press(Qt::Key_Escape);
        QCOMPARE(run.page(), 1);
        QVERIFY(grid->hasFocus());
        QVERIFY(run.form().isVisible());

        // A click followed by a double click on question 3's row opens that question.
        const QRect third = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
        QCOMPARE(run.page(), 0);
        QCOMPARE(run.number(), QStringLiteral("3 / 3"));
        // Here the close button leads back to the result page; only the result page's own close
        // button shuts the window.
        QTest::mouseClick(run.find<QPushButton>("TestCloseBtn"), Qt::LeftButton);
        QCOMPARE(run.page(), 1);
        QVERIFY(run.form().isVisible());
        QTest::mouseClick(run.find<QPushButton>("ResCloseBtn"), Qt::LeftButton);
        QVERIFY(!run.form().isVisible());
    }

    // The window is reused: a new run starts on its first page, with no verdicts.
    void aSecondRunStartsAfresh() {
        TrenRun run(sameAnswers(2));
        QVERIFY(run.startTicket(8));
        run.answer("1");
        run.enter();
        // Two wrong answers fail the ticket, and Esc on the result page closes the window.
        run.answer("1");
        run.enter();
        QCOMPARE(run.page(), 1);
        run.press(Qt::Key_Escape);
        QVERIFY(!run.form().isVisible());

        // Training on the same window starts on the first page, with no verdicts, the close button
        // back and no clock running.
        QVERIFY(run.startTraining());
        QCOMPARE(run.page(), 0);
        QVERIFY(!run.state().Finished);
        QCOMPARE(run.number(), QStringLiteral("1 / 2"));
        QCOMPARE(text(run, "WasLabel"), QStringLiteral("нет"));
        QVERIFY(run.find<QLineEdit>("Edit1")->isEnabled());
        QVERIFY(run.find<QPushButton>("TestCloseBtn")->isVisible());
        QVERIFY(!run.find<QTimer>("Timer1")->isActive());
        run.answer("2");
        run.enter();
        run.answer("2");
        run.enter();
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Ошибок не допущено"));
        // The answer table holds only this run's answers.
        QCOMPARE(column(run.find<QTableWidget>("RGrid"), 2), (QStringList{"2 ", "2 "}));
    }

    void aQuestionThatFailsToLoadStopsTheRun() {
        TrenRun run(sameAnswers(2));
        std::string missing = run.theme().Questions[1];
        missing.replace(missing.size() - 5, 1, "7"); // 00000007.tmq does not exist
        run.theme().Questions[1] = missing;
        run.setUpTicket(4);
        run.dialogs().expectMessage();
        // exec() returns Rejected and the window does not stay up; no override cursor is left, and
        // a single message names the missing file.
        QCOMPARE(run.form().exec(), int(QDialog::Rejected));
        QVERIFY(!run.form().isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(run.dialogs().messages().size(), 1);
        const QString shown = run.dialogs().messages().constFirst();
        QVERIFY2(shown.contains(QStringLiteral("7.tmq")), qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral("Невозможно загрузить вопрос")),
                 qPrintable(shown));
    }

    // The caller's way: exec() returns once the examinee closes the result page.
    void aWholeTicketThroughExec() {
        TrenRun run(sameAnswers(2));
        run.setUpTicket(5);
        bool driven = false;
        // This runs once exec's event loop has started, because exec blocks until the dialog ends.
        QTimer::singleShot(0, &run.form(), [&] {
            // QVERIFY and QCOMPARE return only from this inner lambda on failure. The outer lambda
            // then still ends the dialog, so exec returns.
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(&run.form()));
                // Question 1 is right and question 2 wrong, which exceeds MaxForValid 0, so the
                // ticket fails.
                run.answer("2");
                run.enter();
                run.answer("1");
                run.enter();
                QCOMPARE(run.page(), 1);
                run.press(Qt::Key_Escape);
                driven = true;
            }();
            if (run.form().isVisible())
                run.form().done(QDialog::Rejected);
        });
        run.form().exec();
        // driven is set only when every step inside the lambda passed.
        QVERIFY(driven);
        QVERIFY(run.state().Finished);
        QCOMPARE(text(run, "ResMsgLabel"), QStringLiteral("Билет не сдан"));
    }
};

// Runs every slot of this class with the given arguments and returns QTest's result.
int runTrenFormTicketTests(int argc, char** argv) {
    TrenFormTicketTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormTicketTest.moc"
