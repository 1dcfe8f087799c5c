// The question table of the test window: its size, colours, keys and mouse.
#include "TrenFormTestHarness.h"

#include "core/ConfigUnit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Steps forward with Right until the shown question is number. number must be reachable in the
// run, or the loop never ends.
void goTo(TrenRun& run, int number) {
    while (run.state().CurrentNo != number)
        run.press(Qt::Key_Right);
}

// Centre of a cell in viewport coordinates, the frame that mouse events on grid->viewport()
// expect.
QPoint cellCentre(QTableWidget* grid, int row, int column) {
    return grid->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

class TrenFormTableTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data() {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("empty");
        QTest::newRow("1") << 1 << 1 << 1 << 0;
        QTest::newRow("2") << 2 << 1 << 2 << 0;
        // Empty cells are rows times columns less questions: 2 * 4 - 7 = 1, 3 * 4 - 10 = 2 and 6 *
        // 7 - 40 = 2.
        QTest::newRow("7") << 7 << 2 << 4 << 1;
        QTest::newRow("10") << 10 << 3 << 4 << 2;
        QTest::newRow("20") << 20 << 4 << 5 << 0;
        QTest::newRow("40") << 40 << 6 << 7 << 2;
    }

    void sizes() {
        QFETCH(int, questions);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, empty);
        TrenRun run(sameAnswers(questions));
        QVERIFY(run.startTraining());
        auto* grid = run.find<QTableWidget>("Grid");
        // The table is filled when the run starts but stays hidden until it is asked for.
        QVERIFY(!grid->isVisible());
        QCOMPARE(grid->rowCount(), rows);
        QCOMPARE(grid->columnCount(), columns);

        int emptyCells = 0;
        int widest = 0;
        const QFontMetrics metrics(grid->font());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Numbers run row by row. With 4 columns, cell (2, 1) holds 2 * 4 + 1 + 1 = 10,
                // and cells past the last question stay empty.
                const int number = r * columns + c + 1;
                const QString text = grid->item(r, c)->text();
                QCOMPARE(text, number <= questions ? QString::number(number) : QString());
                emptyCells += text.isEmpty() ? 1 : 0;
                // The widest text over all cells sets the single width that every column shares.
                widest = qMax(widest, metrics.horizontalAdvance(text));
                QCOMPARE(grid->columnWidth(c), grid->columnWidth(0));
            }
        }
        QCOMPARE(emptyCells, empty);

        // Cells as wide and high as their text plus 3, the grid line beside them, and the
        // whole table on screen without scrolling.
        QCOMPARE(grid->columnWidth(0), widest + 3 + 1);
        QCOMPARE(grid->rowHeight(0), metrics.height() + 3 + 1);
        QCOMPARE(grid->width(), columns * grid->columnWidth(0) + 2);
        QCOMPARE(grid->height(), rows * grid->rowHeight(0) + 2);
        // F1 opens the table under the harness's default key setting.
        run.press(Qt::Key_F1);
        QVERIFY(grid->isVisible());
        const QRect viewport = grid->viewport()->rect();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                QVERIFY(viewport.contains(grid->visualRect(grid->model()->index(r, c))));
    }

    void openingSelectsTheQuestionShownAndEscClosesIt() {
        TrenRun run(sameAnswers(10));
        QVERIFY(run.startTraining());
        goTo(run, 6);
        // An unconfirmed "1" in the field must survive opening and closing the table.
        run.type("1");
        run.press(Qt::Key_F1);
        auto* grid = run.find<QTableWidget>("Grid");
        QVERIFY(grid->isVisible());
        QVERIFY(grid->hasFocus());
        // Question 6 with 4 columns sits at row (6 - 1) / 4 = 1, column (6 - 1) % 4 = 1, which is
        // where the table must open.
        QCOMPARE(grid->currentRow(), 1);
        QCOMPARE(grid->currentColumn(), 1);

        // While the table is open, the page's keys and clicks do nothing.
        run.type("3");
        run.clickVariant(4);
        QTest::mouseClick(run.find<QLineEdit>("Edit1"), Qt::LeftButton);
        QVERIFY(grid->hasFocus());

        // Esc closes only the table. Question 6 and the typed "1 " stay, focus returns to the
        // field, and the window remains open.
        run.press(Qt::Key_Escape);
        QVERIFY(!grid->isVisible());
        QCOMPARE(run.number(), QStringLiteral("6 / 10"));
        QCOMPARE(run.field(), QStringLiteral("1 "));
        QVERIFY(run.find<QLineEdit>("Edit1")->hasFocus());
        QVERIFY(run.form().isVisible());
    }

    void choosingWithKeys() {
        TrenRun run(sameAnswers(10));
        QVERIFY(run.startTraining());
        goTo(run, 6);
        // Clicking the number button opens the table just as F1 does.
        QTest::mouseClick(run.find<QToolButton>("QNLabel"), Qt::LeftButton);
        auto* grid = run.find<QTableWidget>("Grid");
        QVERIFY(grid->isVisible());
        // Down and Right move from question 6 at (1, 1) to (2, 2). That would be question 11 of
        // 10, so the cell is empty and Enter there keeps the table open.
        run.press(Qt::Key_Down);
        run.press(Qt::Key_Right);
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 2);
        run.enter(); // an empty cell
        QVERIFY(grid->isVisible());
        // Left reaches (2, 1), question 10, and Enter on it chooses that question and closes the
        // table.
        run.press(Qt::Key_Left);
        run.enter();
        QVERIFY(!grid->isVisible());
        QCOMPARE(run.number(), QStringLiteral("10 / 10"));
        QVERIFY(run.find<QLineEdit>("Edit1")->hasFocus());

        // The number button closes the table as it opened it.
        QTest::mouseClick(run.find<QToolButton>("QNLabel"), Qt::LeftButton);
        QVERIFY(grid->isVisible());
        // Reopening selects the question now shown, 10 at (2, 1).
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 1);
        QTest::mouseClick(run.find<QToolButton>("QNLabel"), Qt::LeftButton);
        QVERIFY(!grid->isVisible());
    }

    void choosingWithTheMouse() {
        TrenRun run(sameAnswers(10));
        QVERIFY(run.startTraining());
        run.press(Qt::Key_F1);
        auto* grid = run.find<QTableWidget>("Grid");
        // Hovering alone moves the current cell through mouse-move events, hence the waiting
        // compare.
        QTest::mouseMove(grid->viewport(), cellCentre(grid, 0, 2));
        QTRY_COMPARE(grid->currentColumn(), 2);
        QCOMPARE(grid->currentRow(), 0);
        QTest::mouseMove(grid->viewport(), cellCentre(grid, 2, 1));
        QTRY_COMPARE(grid->currentRow(), 2);
        run.enter(); // the question under the last mouse position
        QCOMPARE(run.number(), QStringLiteral("10 / 10"));

        run.press(Qt::Key_F1);
        // A left click on (2, 3), an empty cell, chooses nothing; a right click on (0, 2) chooses
        // nothing either.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, 2, 3));
        QVERIFY(grid->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                          cellCentre(grid, 0, 2));
        QVERIFY(grid->isVisible());
        // A left click on (0, 2) chooses question 0 * 4 + 2 + 1 = 3 and closes the table.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(grid, 0, 2));
        QVERIFY(!grid->isVisible());
        QCOMPARE(run.number(), QStringLiteral("3 / 10"));
    }

    void notWhileAVerdictWaits() {
        TrenRun run(sameAnswers(3));
        QVERIFY(run.startTraining());
        auto* grid = run.find<QTableWidget>("Grid");
        // A right first answer leaves its verdict showing until Enter, and meanwhile neither F1
        // nor the number button opens the table.
        run.answer("2");
        run.press(Qt::Key_F1);
        QTest::mouseClick(run.find<QToolButton>("QNLabel"), Qt::LeftButton);
        QVERIFY(!grid->isVisible());
        run.enter();
        run.answer("1");
        run.answer("3"); // the correct answer must be confirmed first
        run.press(Qt::Key_F1);
        QVERIFY(!grid->isVisible());
        // Once the right answer is confirmed, F1 opens the table again.
        run.answer("2");
        run.press(Qt::Key_F1);
        QVERIFY(grid->isVisible());
    }

    // Choosing the question of a retry gives it a first attempt again.
    void retryChoosingTheSameQuestion() {
        TrenRun run(sameAnswers(3));
        QVERIFY(run.startTraining());
        // A wrong first answer puts the question into a retry, AttemptState 1.
        run.answer("1");
        QCOMPARE(int(run.state().AttemptState), 1);
        run.press(Qt::Key_F1);
        QVERIFY(run.find<QTableWidget>("Grid")->isVisible());
        // The table opens on the current question, so Enter picks question 1 itself and sets it
        // back to state 0.
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("1 / 3"));
        QCOMPARE(int(run.state().AttemptState), 0);
        QCOMPARE(run.message(), QStringLiteral("Первая попытка"));
    }

    // A ticket question with a verdict, chosen in the table, is read-only; the window's keys
    // still act on it (Enter moves on, the table opens again), not the hidden table.
    void choosingAReadOnlyTicketQuestion() {
        TrenRun run(sameAnswers(3));
        QVERIFY(run.startTicket(4));
        auto* grid = run.find<QTableWidget>("Grid");
        run.answer("2");
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        run.press(Qt::Key_F1);
        QVERIFY(grid->isVisible());
        // Left moves from question 2 to question 1, which already has a verdict. Choosing it
        // leaves the field disabled and takes focus away from the hidden table.
        run.press(Qt::Key_Left);
        run.enter();
        QVERIFY(!grid->isVisible());
        QCOMPARE(run.number(), QStringLiteral("1 / 3"));
        QVERIFY(!run.find<QLineEdit>("Edit1")->isEnabled());
        QVERIFY(!grid->hasFocus());
        run.press(Qt::Key_F1);
        QVERIFY(grid->isVisible());
        // F1 still works on the read-only question and opens at column 0, question 1.
        QCOMPARE(grid->currentColumn(), 0);
        run.press(Qt::Key_Escape);
        QVERIFY(!grid->isVisible());
        // After Esc, Enter reaches the window again and moves on to question 2, whose field is
        // enabled and focused.
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QVERIFY(run.find<QLineEdit>("Edit1")->hasFocus());
    }

    void configuredKeyOpensAndClosesTheTable() {
        TrenRun run(sameAnswers(3));
        // This is set after the run is built, because the constructor sets QTableKey to 112; F1
        // then does nothing.
        Config.QTableKey = 113; // F2
        QVERIFY(run.startTraining());
        auto* grid = run.find<QTableWidget>("Grid");
        run.press(Qt::Key_F1);
        QVERIFY(!grid->isVisible());
        run.press(Qt::Key_F2);
        QVERIFY(grid->isVisible());
        run.press(Qt::Key_F2);
        QVERIFY(!grid->isVisible());
    }

    // Question 1 right, 2 wrong, 3 open, 4 shown: green, red, white, navy.
    void coloursFollowTheVerdicts() {
        TrenRun run(sameAnswers(4));
        QVERIFY(run.startTraining());
        // Question 1 is right. Question 2 is wrong twice and then confirmed with "2", which moves
        // on to question 3; Right then shows question 4, leaving 3 unanswered.
        run.answer("2");
        run.enter();
        run.answer("1");
        run.answer("3");
        run.answer("2");
        QCOMPARE(run.number(), QStringLiteral("3 / 4"));
        run.press(Qt::Key_Right);
        run.press(Qt::Key_F1);
        auto* grid = run.find<QTableWidget>("Grid");
        QCOMPARE(cellColour(grid, 0, 0), QColor(0, 128, 0));
        QCOMPARE(cellColour(grid, 0, 1), QColor(255, 0, 0));
        QCOMPARE(cellColour(grid, 1, 0), QColor(255, 255, 255));
        QCOMPARE(cellColour(grid, 1, 1), QColor(0, 0, 128));
        // Up moves from question 4 at (1, 1) to question 2 at (0, 1). Question 2 turns navy, and
        // question 4 shows white because it has no verdict.
        run.press(Qt::Key_Up); // the selection is navy whatever the verdict
        QCOMPARE(cellColour(grid, 0, 1), QColor(0, 0, 128));
        QCOMPARE(cellColour(grid, 1, 1), QColor(255, 255, 255));
    }
};

int runTrenFormTableTests(int argc, char** argv) {
    TrenFormTableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormTableTest.moc"
