// The test window in a training run: display, answering, judging, the answer field, navigation.
#include "TrenFormTestHarness.h"

#include "core/ConfigUnit.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kRetry = QStringLiteral("Неверно!\nПопробуйте еще раз.");

// Probes Variant1, Variant2, … by object name and stops at the first name not found, so the list
// holds only the current question's labels. A gap in the numbering would end the list early.
QList<QLabel*> variantLabels(TrenRun& run) {
    QList<QLabel*> labels;
    for (int k = 1;; ++k) {
        auto* label = run.find<QLabel>(qPrintable(QStringLiteral("Variant%1").arg(k)));
        if (!label)
            return labels;
        labels << label;
    }
}

// Writes a solid BMP of the given size. A failed QVERIFY inside this void helper returns only from
// the helper, so the calling test goes on running after the failure is logged.
void writeImage(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
}

// Gives a picture name to a file whose bytes cannot decode as an image, so the file exists but
// fails to load.
void writeGarbage(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
}

// True only when all three navigation buttons are enabled. The judging rows use it to expect
// navigation locked while a verdict or retry is pending.
bool navigationEnabled(TrenRun& run) {
    return run.find<QToolButton>("PrevBtn")->isEnabled() &&
           run.find<QToolButton>("NextBtn")->isEnabled() &&
           run.find<QToolButton>("NextQBtn")->isEnabled();
}

} // namespace

class TrenFormTrainingTest : public QObject {
    Q_OBJECT
private slots:
    void showsFirstQuestionScaledToScreen() {
        // Three questions with the answers "2", "1 3" and "4". Only the first question's layout is
        // checked, right after start.
        TrenRun run({"2", "1 3", "4"});
        QVERIFY(run.startTraining());
        TTrenForm& form = run.form();

        QCOMPARE(form.pos(), QPoint(0, 0));
        const QSize size = form.size();
        // Height must lie within 2 pixels of width*545/792. For a width of 792 the bound |792*545
        // − h*792| ≤ 1584 allows heights 543 to 547.
        QVERIFY(qAbs(size.width() * 545 - size.height() * 792) <= 2 * 792);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
        // The form must reach the available area in at least one direction: its width within 2
        // pixels of the screen width, or its height within 60 of the screen height.
        QVERIFY(size.width() >= screen.width() - 2 || size.height() >= screen.height() - 60);

        QCOMPARE(run.number(), QStringLiteral("1 / 3"));
        // The question text is read from the label whose object name is "QLabel".
        QCOMPARE(run.find<QLabel>("QLabel")->text(), QStringLiteral("Вопрос 1"));
        const QList<QLabel*> labels = variantLabels(run);
        // With no variant count passed to TrenRun, the first question shows four variant labels.
        QCOMPARE(labels.size(), 4);
        // Lets pending layout events run, so the labels' geometry is settled before their y
        // positions are compared.
        QApplication::processEvents();
        for (int k = 0; k < labels.size(); ++k) {
            // The label text is a space, the number, a period and "Вариант" with the same number.
            // The "tag" property holds the number a click adds to the field.
            QCOMPARE(labels[k]->text(), QStringLiteral(" %1. Вариант %1").arg(k + 1));
            QCOMPARE(labels[k]->property("tag").toInt(), k + 1);
            QCOMPARE(labels[k]->cursor().shape(), Qt::PointingHandCursor);
            // Labels stack downward with no overlap: each one starts below the previous label's
            // bottom edge.
            if (k > 0)
                QVERIFY(labels[k]->y() > labels[k - 1]->y() + labels[k - 1]->height());
        }
        // The variants and their separators, on the panel's scrolled part.
        auto* variants = run.find<QWidget>("Variants");
        // The direct children are the four variant labels plus one separator between each
        // neighbouring pair, seven in all.
        QCOMPARE(variants->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 4 + 3);

        QCOMPARE(run.message(), QStringLiteral("Первая попытка"));
        QCOMPARE(run.find<QLabel>("WasLabel")->text(), QStringLiteral("нет"));
        auto* edit = run.find<QLineEdit>("Edit1");
        QVERIFY(edit->isEnabled());
        // Focus starts in the answer field, so typing goes there without a click.
        QVERIFY(edit->hasFocus());
        QVERIFY(run.field().isEmpty());
        QVERIFY(navigationEnabled(run));
        QVERIFY(run.find<QPushButton>("TestCloseBtn")->isVisible());
        // In a training run the elapsed and total labels, the grid and Timer1 all stay hidden or
        // inactive.
        QVERIFY(!run.find<QLabel>("ElapsedLabel")->isVisible());
        QVERIFY(!run.find<QLabel>("TotalLabel")->isVisible());
        QVERIFY(!run.find<QWidget>("Grid")->isVisible());
        QVERIFY(!run.find<QTimer>("Timer1")->isActive());
        for (const char* name : {"ValidAnsLabel", "NearValidLabel", "EnterValidLabel"})
            QVERIFY(!run.find<QLabel>(name)->isVisible());
    }

    // Question 1 has the answer 2; each entry is typed and confirmed with Enter.
    void judging_data() {
        // Columns: the entries typed, the message shown, AttemptState, the mark of question 1,
        // whether Edit1 takes input, its text, whether the correct answer is displayed, and
        // whether the prompt to enter it shows.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("fieldEnabled");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("correctShown");
        QTest::addColumn<bool>("confirmShown");

        const QString seeRules = QStringLiteral("Неверно! См. Правила, п. 1");
        // A first right answer gives state 2 and mark 1, and locks the field showing "2 ".
        QTest::newRow("right") << QStringList{"2"} << "Верно!" << 2 << 1 << false << "2 " << false
                               << false;
        // One wrong answer gives state 1 and mark 0, and the field is emptied for a retry.
        QTest::newRow("wrong") << QStringList{"1"} << kRetry << 1 << 0 << true << "" << false
                               << false;
        QTest::newRow("wrong then right")
            << QStringList{"1", "2"} << "Верно!" << 2 << 1 << false << "2 " << false << false;
        // A second wrong answer gives state −2 and mark 2. The correct answer is displayed, and
        // the field reopens empty so the answer can be typed in.
        QTest::newRow("two wrong")
            << QStringList{"1", "3"} << seeRules << -2 << 2 << true << "" << true << true;
        // A confirmation that differs from the correct answer changes neither the message nor the
        // state, and "4 " stays in the field.
        QTest::newRow("confirmation not matching")
            << QStringList{"1", "3", "4"} << seeRules << -2 << 2 << true << "4 " << true << true;
        // "21" enters two numbers against a one-number answer and is judged like a single wrong
        // answer.
        QTest::newRow("more numbers than the answer")
            << QStringList{"21"} << kRetry << 1 << 0 << true << "" << false << false;
    }

    void judging() {
        QFETCH(QStringList, answers);
        // All three questions have the answer "2", so only question 1's outcome matters here.
        TrenRun run({"2", "2", "2"});
        QVERIFY(run.startTraining());
        for (const QString& answer : answers)
            run.answer(answer);

        QFETCH(QString, message);
        QFETCH(int, state);
        QFETCH(int, mark);
        QFETCH(bool, fieldEnabled);
        QFETCH(QString, field);
        QFETCH(bool, correctShown);
        QFETCH(bool, confirmShown);
        // Judging alone never leaves the question; moving on takes a further Enter.
        QCOMPARE(run.number(), QStringLiteral("1 / 3"));
        QCOMPARE(run.message(), message);
        QCOMPARE(int(run.state().AttemptState), state);
        QCOMPARE(int(run.state().Marks[0]), mark);
        QCOMPARE(run.find<QLineEdit>("Edit1")->isEnabled(), fieldEnabled);
        QCOMPARE(run.field(), field);
        QCOMPARE(run.find<QLabel>("ValidAnsLabel")->isVisible(), correctShown);
        QCOMPARE(run.find<QLabel>("NearValidLabel")->isVisible(), correctShown);
        if (correctShown)
            QCOMPARE(run.find<QLabel>("ValidAnsLabel")->text(), QStringLiteral("2"));
        QCOMPARE(run.find<QLabel>("EnterValidLabel")->isVisible(), confirmShown);
        // No row ends in state 0, so every row expects the navigation buttons disabled.
        QCOMPARE(navigationEnabled(run), state == 0);
    }

    // A verdict waits for Enter; then the next question without a verdict comes.
    void enterAcknowledgesVerdicts() {
        TrenRun run({"2", "2", "2"});
        QVERIFY(run.startTraining());
        run.answer("2");
        // Enter after "Верно!" moves on to question 2 and resets it to state 0 with the
        // first-attempt message.
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QCOMPARE(int(run.state().AttemptState), 0);
        QCOMPARE(run.message(), QStringLiteral("Первая попытка"));

        // Second wrong answer: Enter does nothing until the correct answer is typed.
        run.answer("1");
        run.answer("3");
        // While state is −2, Enter is ignored until the correct answer is typed.
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        // The confirming answer with its Enter goes straight to question 3, with no separate Enter
        // to acknowledge it.
        run.answer("2");
        QCOMPARE(run.number(), QStringLiteral("3 / 3"));
        // WasLabel reports the shown question's earlier result; "нет" means it has none yet.
        QCOMPARE(run.find<QLabel>("WasLabel")->text(), QStringLiteral("нет"));

        // A question with a verdict may be answered again in training.
        run.press(Qt::Key_Left);
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        // Question 2 is recorded as wrong even though it was later confirmed; question 1 shows
        // "верный".
        QCOMPARE(run.find<QLabel>("WasLabel")->text(), QStringLiteral("неверный"));
        QVERIFY(run.find<QLineEdit>("Edit1")->isEnabled());
        QCOMPARE(run.message(), QStringLiteral("Первая попытка"));
        run.press(Qt::Key_Left);
        QCOMPARE(run.find<QLabel>("WasLabel")->text(), QStringLiteral("верный"));
    }

    void enterOnEmptyField() {
        TrenRun run({"2", "2", "2"});
        QVERIFY(run.startTraining());
        // Enter on an empty field with no verdict skips the question without judging it, so its
        // mark stays 0.
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QCOMPARE(int(run.state().Marks[0]), 0);

        run.answer("1");
        // In a retry (state 1), an empty Enter instead keeps the question and the retry message.
        run.enter(); // a retry with an empty field stays
        QCOMPARE(run.number(), QStringLiteral("2 / 3"));
        QCOMPARE(int(run.state().AttemptState), 1);
        QCOMPARE(run.message(), kRetry);
    }

    // Characters typed into the field of a question whose answer is "1 3".
    void characterFilter_data() {
        // Columns: the number of variants, the symbol put into Config.Special, the keys typed, and
        // the resulting field.
        QTest::addColumn<int>("variants");
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");

        // Only digits from 1 to the variant count pass: 0, 5, 6, 7, the letter and the space are
        // dropped. Each accepted digit is followed by a space.
        QTest::newRow("only numbers of variants") << 4 << ""
                                                  << "0567a 2"
                                                  << "2 ";
        // From "2212" the repeated 2s are dropped, leaving "2 1 ".
        QTest::newRow("each number once") << 4 << ""
                                          << "2212"
                                          << "2 1 ";
        QTest::newRow("no special symbol when none is set") << 4 << ""
                                                            << "*"
                                                            << "";
        // The special symbol replaces the field with the correct answer, dropping the 4 typed
        // before it.
        QTest::newRow("special symbol gives the answer") << 4 << "*"
                                                         << "4*"
                                                         << "1 3 ";
        QTest::newRow("special symbol already used") << 4 << "*"
                                                     << "**"
                                                     << "1 3 ";
        // With twelve variants only the single digit 9 is accepted. ':', ';' and '<', which follow
        // '9' in ASCII, are not taken as 10 to 12.
        QTest::newRow("digits up to nine only") << 12 << ""
                                                << "9:;<"
                                                << "9 ";
    }

    void characterFilter() {
        QFETCH(int, variants);
        QFETCH(QString, special);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        TrenRun run({"1 3"}, variants);
        // Config.Special is set in its cp1251 byte form before startTraining.
        Config.Special = toCp1251(special);
        QVERIFY(run.startTraining());
        run.type(typed);
        QCOMPARE(run.field(), field);
        // After every keystroke the caret sits at the end of the field.
        QCOMPARE(run.find<QLineEdit>("Edit1")->cursorPosition(), field.size());
    }

    void specialSymbolIsJudgedCorrect() {
        TrenRun run({"1 3"});
        Config.Special = "*";
        QVERIFY(run.startTraining());
        // The special symbol both fills in the answer and gets it judged right.
        run.answer("*");
        QCOMPARE(run.message(), QStringLiteral("Верно!"));
        QCOMPARE(run.field(), QStringLiteral("1 3 "));
    }

    void variantClicksAndBackspace() {
        TrenRun run({"1 3"});
        QVERIFY(run.startTraining());
        // A click on a variant appends its number and a space; a click on a number already present
        // removes it.
        run.clickVariant(1);
        QCOMPARE(run.field(), QStringLiteral("1 "));
        run.clickVariant(3);
        QCOMPARE(run.field(), QStringLiteral("1 3 "));
        run.clickVariant(3);
        QCOMPARE(run.field(), QStringLiteral("1 "));
        run.clickVariant(3);
        QCOMPARE(run.field(), QStringLiteral("1 3 "));
        // Backspace removes the last whole number with its space, and does nothing on an empty
        // field.
        run.press(Qt::Key_Backspace);
        QCOMPARE(run.field(), QStringLiteral("1 "));
        run.press(Qt::Key_Backspace);
        QCOMPARE(run.field(), QString());
        run.press(Qt::Key_Backspace);
        QCOMPARE(run.field(), QString());

        run.clickVariant(3);
        run.clickVariant(1);
        // "3 1 " is judged right against "1 3", so the order of the numbers does not affect
        // judging.
        run.enter();
        QCOMPARE(run.message(), QStringLiteral("Верно!"));
        // A judged answer can be neither clicked at nor shortened.
        run.clickVariant(2);
        run.press(Qt::Key_Backspace);
        QCOMPARE(run.field(), QStringLiteral("3 1 "));
    }

    // Variants past 9 are chosen by clicking; their numbers are taken out whole.
    void variantsPastNine() {
        TrenRun run({"1"}, 11);
        QVERIFY(run.startTraining());
        // Eleven variants: "10" and "11" can only come from clicks.
        run.clickVariant(11);
        run.clickVariant(10);
        run.clickVariant(1);
        QCOMPARE(run.field(), QStringLiteral("11 10 1 "));
        // Clicking 1 removes only the standalone "1", not the digit inside "11" or "10".
        run.clickVariant(1);
        QCOMPARE(run.field(), QStringLiteral("11 10 "));
        run.clickVariant(11);
        QCOMPARE(run.field(), QStringLiteral("10 "));
        run.clickVariant(11);
        // Backspace removes "11 " as a unit.
        run.press(Qt::Key_Backspace);
        QCOMPARE(run.field(), QStringLiteral("10 "));
    }

    void navigation() {
        TrenRun run({"2", "2", "2", "2", "2"});
        QVERIFY(run.startTraining());
        auto click = [&](const char* button) {
            QTest::mouseClick(run.find<QToolButton>(button), Qt::LeftButton);
        };
        // Prev and Next wrap around: Prev from 1 goes to 5, and Next from 5 returns to 1.
        click("NextBtn");
        QCOMPARE(run.number(), QStringLiteral("2 / 5"));
        click("PrevBtn");
        click("PrevBtn");
        QCOMPARE(run.number(), QStringLiteral("5 / 5"));
        click("NextBtn");
        QCOMPARE(run.number(), QStringLiteral("1 / 5"));
        // With no verdict pending, the Right and Left arrows act like Next and Prev.
        run.press(Qt::Key_Right);
        QCOMPARE(run.number(), QStringLiteral("2 / 5"));
        run.press(Qt::Key_Left);
        QCOMPARE(run.number(), QStringLiteral("1 / 5"));

        // Answer 1, 2, 4 and 5: the next-unanswered step comes round to 3.
        run.answer("2");
        // Each acknowledged verdict moves to the next unanswered question, here 2 and then 3.
        run.enter();
        run.answer("2");
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("3 / 5"));
        // Right skips over 3 to question 4. Answering 4 then lands on 5, the next unanswered
        // question after 4.
        run.press(Qt::Key_Right);
        run.answer("2");
        run.enter();
        QCOMPARE(run.number(), QStringLiteral("5 / 5"));
        run.answer("2");
        // After a verdict the buttons and arrows stay put until Enter.
        click("NextBtn");
        // NextBtn and Left are both ignored while the verdict on question 5 awaits Enter.
        run.press(Qt::Key_Left);
        QCOMPARE(run.number(), QStringLiteral("5 / 5"));
        run.enter();
        // With 1, 2, 4 and 5 answered, the next-unanswered step wraps around to 3.
        QCOMPARE(run.number(), QStringLiteral("3 / 5"));
        click("NextQBtn");
        // Question 3 is the only unanswered one, so NextQBtn stays on it.
        QCOMPARE(run.number(), QStringLiteral("3 / 5"));
    }

    // In a retry the arrows belong to the answer field.
    void arrowsInRetryMoveTheCaret() {
        TrenRun run({"2", "2"});
        QVERIFY(run.startTraining());
        run.answer("1");
        run.type("3");
        // The field holds "3 " (length 2), so Left moves the caret to 1 instead of changing the
        // question.
        run.press(Qt::Key_Left);
        QCOMPARE(run.number(), QStringLiteral("1 / 2"));
        QCOMPARE(run.find<QLineEdit>("Edit1")->cursorPosition(), 1);
    }

    void closingTraining_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "esc";
        QTest::newRow("Закрыть") << "button";
        QTest::newRow("close box") << "frame";
    }

    void closingTraining() {
        QFETCH(QString, how);
        TrenRun run({"2", "2"});
        QVERIFY(run.startTraining());
        run.type("1");
        // Each way closes with an unjudged digit typed into the field.
        if (how == "esc")
            run.press(Qt::Key_Escape);
        else if (how == "button")
            QTest::mouseClick(run.find<QPushButton>("TestCloseBtn"), Qt::LeftButton);
        else
            run.form().close();
        QVERIFY(!run.form().isVisible());
        // Closing hides the form but leaves the run unfinished.
        QVERIFY(!run.state().Finished);
    }

    void hoverSetsVariantBold() {
        TrenRun run({"2"});
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        const QList<QLabel*> labels = variantLabels(run);
        // Hover changes arrive through events, so QTRY waits for the bold font. Only the hovered
        // label turns bold.
        QTest::mouseMove(labels[1], QPoint(5, 5));
        QTRY_VERIFY(labels[1]->font().bold());
        QVERIFY(!labels[0]->font().bold() && !labels[2]->font().bold());
        QTest::mouseMove(labels[0], QPoint(5, 5));
        QTRY_VERIFY(labels[0]->font().bold());
        QVERIFY(!labels[1]->font().bold());
        // Moving onto a non-variant widget clears the bold font.
        QTest::mouseMove(run.find<QWidget>("Label1"), QPoint(2, 2));
        QTRY_VERIFY(!labels[0]->font().bold());
    }

    // The variants of the next question come under a cursor that does not move.
    void hoverHoldsForTheNextQuestion() {
        TrenRun run({"2", "2"});
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        QLabel* second = variantLabels(run)[1];
        // The real cursor is moved, so it stays put over the same spot when the question changes.
        QCursor::setPos(second->mapToGlobal(QPoint(5, 5)));
        QTRY_VERIFY(second->font().bold());
        run.press(Qt::Key_Right);
        QCOMPARE(run.number(), QStringLiteral("2 / 2"));
        const QList<QLabel*> labels = variantLabels(run);
        // The second question's labels are new objects, yet the one under the still cursor comes
        // up bold at once.
        QVERIFY(labels[1] != second);
        QVERIFY(labels[1]->font().bold());
        QVERIFY(!labels[0]->font().bold() && !labels[2]->font().bold());
    }

    // Question 1: a picture; 2: none; 3: a damaged one (null.bmp instead); 4: taller than
    // the band above the variants.
    void pictures() {
        TrenRun run({"2", "2", "2", "2"});
        // Pictures are named by question number in the theme folder. null.bmp in the question
        // folder is the fallback.
        const QString theme = run.questionDir() + QStringLiteral("/Тема/");
        writeImage(run.questionDir() + "/null.bmp", 10, 12);
        writeImage(theme + "1.bmp", 40, 30);
        writeGarbage(theme + "3.jpg");
        writeImage(theme + "4.bmp", 20, 2000);
        QVERIFY(run.startTraining());

        auto* image = run.find<QLabel>("Image1");
        auto* panel = run.find<QFrame>("Panel1");
        auto* bevel1 = run.find<QFrame>("Bevel1");
        auto* bevel2 = run.find<QFrame>("Bevel2");
        auto* text = run.find<QWidget>("QuestionArea"); // scrolls the question text
        // The picture band starts at y 16 and ends 16 above the panel. For example, with the panel
        // at y 232 the band is 200 high, and a 30-high picture is centred at y 16 + 85 = 101.
        const int band = panel->y() - 32;
        // The second bevel and the scrolling question area follow whatever width bevel1 takes.
        auto checkWidths = [&] {
            QCOMPARE(bevel2->width(), bevel1->width());
            QCOMPARE(text->width(), bevel1->width() - 2 * bevel1->x());
        };

        QVERIFY(image->isVisible());
        QCOMPARE(image->pixmap().size(), QSize(40, 30));
        // The picture is right-aligned with the panel's right edge.
        QCOMPARE(image->x() + image->width(), panel->x() + panel->width());
        QCOMPARE(image->y(), 16 + (band - 30) / 2);
        // Bevel1 shrinks to end before the picture, keeping the same margin on both sides of it.
        QCOMPARE(bevel1->width(), image->x() - 2 * bevel1->x());
        checkWidths();

        run.press(Qt::Key_Right);
        QVERIFY(!image->isVisible());
        // With no picture, bevel1 spans the whole panel width.
        QCOMPARE(bevel1->width(), panel->width());
        checkWidths();

        run.press(Qt::Key_Right);
        QVERIFY(image->isVisible());
        QCOMPARE(image->pixmap().size(), QSize(10, 12));

        run.press(Qt::Key_Right);
        // A picture 2000 pixels high is fitted to the band: its top is at 16 and its height equals
        // the band.
        QCOMPARE(image->y(), 16);
        QCOMPARE(image->height(), band);
        QCOMPARE(bevel1->width(), image->x() - 2 * bevel1->x());
        checkWidths();
    }

    void pictureOfTheSameFileIsNotReadAgain() {
        TrenRun run({"2"});
        const QString picture = run.questionDir() + QStringLiteral("/Тема/1.bmp");
        writeImage(run.questionDir() + "/null.bmp", 10, 12);
        writeImage(picture, 40, 30);
        // Question 2 is a copy of question 1 and so names the same picture file.
        run.theme().Questions.push_back(run.theme().Questions.front());
        QVERIFY(run.startTraining());
        // The file is deleted after start. Question 2 still shows the 40×30 picture, so the image
        // loaded for question 1 is reused without reading the file again.
        QVERIFY(QFile::remove(picture));
        run.press(Qt::Key_Right);
        QCOMPARE(run.number(), QStringLiteral("2 / 2"));
        QCOMPARE(run.find<QLabel>("Image1")->pixmap().size(), QSize(40, 30));
    }

    void noPictureWhenNullBmpFailsToo() {
        TrenRun run({"2"}); // the bank's null.bmp is no picture
        writeGarbage(run.questionDir() + QStringLiteral("/Тема/1.jpg"));
        QVERIFY(run.startTraining());
        // When both the picture and null.bmp fail to load, the image is hidden and bevel1 takes
        // the full panel width.
        QVERIFY(!run.find<QLabel>("Image1")->isVisible());
        QCOMPARE(run.find<QFrame>("Bevel1")->width(), run.find<QFrame>("Panel1")->width());
    }
};

// Runs this test class through QTest::qExec, which returns nonzero when any test fails.
int runTrenFormTrainingTests(int argc, char** argv) {
    TrenFormTrainingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormTrainingTest.moc"
