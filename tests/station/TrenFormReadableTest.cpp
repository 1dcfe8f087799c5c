// The test window on the screen it runs on: long texts whole or reachable by scrolling,
// headlines and captions that fit, hover after a change under a resting cursor, a readable
// judged answer, and Qt's own dialogs in Russian.
#include "TrenFormTestHarness.h"

#include "gui/Dialogs.h"
#include "gui/WrapLabel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// Three paragraphs joined by newlines; checkWholeText drops the newlines before comparing, so the
// breaks may fall anywhere but no character may be lost or added.
const QString kLongText = QStringLiteral(
    "Машинист грузового поезда, следующего по перегону с автоблокировкой, увидел на впереди "
    "стоящем проходном светофоре один жёлтый мигающий огонь, а затем, подъезжая ближе, "
    "заметил, что огонь погас и светофор стал неосвещённым. Одновременно локомотивная "
    "сигнализация перешла с зелёного огня на белый, а по радиосвязи дежурный по станции "
    "сообщил, что на перегоне ведутся путевые работы и скорость ограничена.\n"
    "Каким должен быть порядок действий машиниста, какую скорость он вправе допустить при "
    "проследовании неосвещённого светофора, каким образом он должен сообщить о неисправности "
    "и какие записи обязан сделать в бортовом журнале по прибытии на станцию?\n"
    "Учтите, что поезд имеет длину более семидесяти условных вагонов, а тормозное нажатие "
    "составляет менее тридцати трёх тонно-сил на сто тонн веса поезда.");

// One reference long enough to need several lines in the message area, where it follows "Неверно!
// См. ".
const QString kLongReference = QStringLiteral(
    "Правила технической эксплуатации железных дорог, приложение № 7, раздел III «Сигналы, "
    "применяемые для обозначения поездов, локомотивов и другого железнодорожного подвижного "
    "состава», пункты 45–52; Инструкция по сигнализации на железнодорожном транспорте, глава "
    "2, пункты 12, 14 и 17; Инструкция по движению поездов и маневровой работе, приложение 8");

// Each variant differs only in its number: k = 1 gives 15 km/h and k = 12 gives 70 km/h, so any
// two labels can be told apart by text.
QString longVariant(int k) {
    return QStringLiteral("Остановиться у светофора, убедиться в свободности впереди лежащего "
                          "участка, после чего продолжить движение со скоростью не более %1 "
                          "км/ч до следующего светофора, будучи готовым остановиться; сообщить "
                          "дежурному по станции")
        .arg(10 + 5 * k);
}

// Numbers the variants from 1 to count; a count of 0 or less gives an empty list.
QStringList longVariants(int count) {
    QStringList variants;
    for (int k = 1; k <= count; ++k)
        variants << longVariant(k);
    return variants;
}

// Four variants short enough to sit on one line each, so only the question text or reference is
// long in the rows that use them.
const QStringList kShortVariants{QStringLiteral("Да"), QStringLiteral("Нет"),
                                 QStringLiteral("Только с разрешения дежурного"),
                                 QStringLiteral("Только днём")};

// A word too long for any line: it is broken inside, not cut at the edge.
const QString kEndlessWord = QStringLiteral("Электровозостроительный").repeated(12);

// Looks up Variant1, Variant2 and so on until a name is not found, so the list is in answer order
// and stops at the first gap in the numbering.
QList<QLabel*> variantLabels(TrenRun& run) {
    QList<QLabel*> labels;
    for (int k = 1;; ++k) {
        auto* label = run.find<QLabel>(qPrintable(QStringLiteral("Variant%1").arg(k)));
        if (!label)
            return labels;
        labels << label;
    }
}

// Every character of the text is on one of the label's lines, each line fits the label's width
// in the label's font (and in bold when the label keeps room for its bold face), and the label
// is tall enough for all of them.
void checkWholeText(QLabel* label, const QString& expected) {
    // A failed QVERIFY or QCOMPARE here returns from this helper only; the calling test goes on
    // but is already marked failed.
    auto* wrap = qobject_cast<WrapLabel*>(label);
    QVERIFY2(wrap, qPrintable(label->objectName()));
    QCOMPARE(wrap->text(), expected);
    const QStringList lines = wrap->lines();
    // Joining the lines must give back the text without its newlines: "ab\ncd" wrapped as "ab" and
    // "cd" joins to "abcd", which equals the original with '\n' removed.
    QString joined = lines.join(QString());
    QString original = expected;
    original.remove(QChar('\n'));
    QCOMPARE(joined, original);

    // The contents rectangle leaves out the label's margins and frame, so this is the width the
    // text itself may use.
    const int room = label->contentsRect().width();
    QFont bold = label->font();
    bold.setBold(true);
    // When the label keeps room for bold, lines are measured in bold, the wider face, so hovering
    // cannot make a line overflow.
    const QFontMetrics metrics(wrap->boldReserved() ? bold : label->font());
    for (const QString& line : lines) {
        // A blank at a line's end takes no room of its own.
        const QString visible = QString(line).remove(QRegularExpression(QStringLiteral("\\s+$")));
        QVERIFY2(metrics.horizontalAdvance(visible) <= room,
                 qPrintable(QStringLiteral("%1: \"%2\" is wider than %3")
                                .arg(label->objectName(), visible)
                                .arg(room)));
    }
    const QFontMetricsF lineMetrics(wrap->boldReserved() ? bold : label->font());
    // One pixel of slack covers rounding of the widget height: 5 lines of 18.4 pixels need 92, and
    // a label 91 pixels high still passes.
    QVERIFY2(label->height() + 1 >= int(lines.size()) * lineMetrics.height(),
             qPrintable(QStringLiteral("%1: %2 lines in %3 pixels")
                            .arg(label->objectName())
                            .arg(lines.size())
                            .arg(label->height())));
}

// The area's scroll range brings every pixel row of the widget into view, and nothing of it is
// hidden sideways.
void checkReachable(QScrollArea* area, QWidget* inside) {
    QWidget* viewport = area->viewport();
    QScrollBar* bar = area->verticalScrollBar();
    // The widget's box is taken in the coordinates of the area's scrolled content widget, the same
    // space the scroll range is measured in.
    const QRect box(inside->mapTo(area->widget(), QPoint(0, 0)), inside->size());
    // The right edge must lie inside the viewport, because horizontal scrolling does not count as
    // reachable here.
    QVERIFY2(box.right() < viewport->width(), qPrintable(inside->objectName()));
    // With the bar hidden the widget must fit the viewport outright; with it shown, the bar's
    // maximum adds that many more rows that can be scrolled into view.
    QVERIFY2(box.bottom() < viewport->height() + (bar->isVisible() ? bar->maximum() : 0),
             qPrintable(QStringLiteral("%1 ends at %2, the area shows %3 + %4")
                            .arg(inside->objectName())
                            .arg(box.bottom())
                            .arg(viewport->height())
                            .arg(bar->maximum())));
    // Scrolled to its bottom, the widget's last row is in view.
    bar->setValue(bar->maximum());
    // After scrolling, the last row is mapped into viewport coordinates, which checks the range
    // really moves the content and not just the bar.
    QVERIFY(inside->mapTo(viewport, QPoint(0, inside->height() - 1)).y() < viewport->height());
    // Scrolling back to the top leaves the area as the test found it, so later checks on the same
    // area start from the same place.
    bar->setValue(0);
}

// The darkest grey level of a widget's text as drawn.
int darkestGrey(QWidget* widget) {
    // The widget is rendered to an image, and a two-pixel border is skipped so frame or focus
    // lines do not count as text.
    const QImage image = widget->grab().toImage();
    // Starts at white; an image four pixels or fewer in either direction has no inner pixels and
    // gives 255.
    int darkest = 255;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// The design's pixel size at the window's scale.
int scaledPixels(const TTrenForm& form, int pixels) {
    // The division by 792.0 is done in floating point before rounding: a form 1584 wide turns 64
    // into 128, and one 1000 wide turns 64 into 80.8, which rounds to 81.
    return qRound(pixels * form.width() / 792.0);
}

// Checks a single-line label: its whole text fits the contents width without wrapping, and one
// font line fits the contents height.
void checkFits(QLabel* label) {
    const QFontMetrics metrics(label->font());
    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
             qPrintable(label->objectName() + ": " + label->text()));
    QVERIFY2(metrics.height() <= label->contentsRect().height(), qPrintable(label->objectName()));
}

// Runs a training run of `count` questions with the answer 2 to its result page, answering
// each with `answer` (twice when wrong, then confirming the correct one).
void finishTraining(TrenRun& run, int count, const QString& answer) {
    // The state after the first answer decides the path: Retry means a second answer is needed,
    // Confirm means the correct answer is awaited, and anything else means Enter moves on.
    for (int i = 0; i < count; ++i) {
        run.answer(answer);
        // With a correct answer the state is not Retry, so only one answer is given before Enter.
        if (run.state().AttemptState == Attempt::Retry)
            run.answer(answer);
        if (run.state().AttemptState == Attempt::Confirm)
            run.answer(QStringLiteral("2")); // confirming moves on by itself
        else
            run.enter();
    }
}

} // namespace

class TrenFormReadableTest : public QObject {
    Q_OBJECT
private slots:
    // The screen is the one the test was started for, so the window's scale is that of a real
    // station screen.
    void initTestCase() {
        // Without the variable the test cannot know which screen it was meant for, so it fails at
        // once rather than measuring on an unknown size.
        const QString expected = qEnvironmentVariable("VINTOR_TEST_SCREEN");
        QVERIFY2(!expected.isEmpty(), "VINTOR_TEST_SCREEN names the screen size, as 1280x1024");
        // Only the primary screen is checked, and its size is compared in the same "WxH" form as
        // the variable.
        const QSize size = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected);
    }

    // Each row sets the question text, its variants, its reference and whether a picture is shown
    // beside it, so each long part is tested alone and then all together.
    void longTextsWholeOrScrolled_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("variants");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("picture");
        QTest::newRow("long question text")
            << kLongText << kShortVariants << QStringLiteral("ПТЭ, п. 1") << false;
        QTest::newRow("twelve long variants")
            << QStringLiteral("Что должен сделать машинист?") << longVariants(12)
            << QStringLiteral("ПТЭ, п. 2") << false;
        QTest::newRow("long reference")
            << QStringLiteral("Какой сигнал подаётся при отправлении поезда?") << kShortVariants
            << kLongReference << false;
        QTest::newRow("everything long, beside a picture")
            << kLongText << longVariants(12) << kLongReference << true;
        QTest::newRow("a word longer than a line")
            << kEndlessWord << (QStringList{kEndlessWord, QStringLiteral("Нет")}) << kEndlessWord
            << false;
    }
    void longTextsWholeOrScrolled() {
        QFETCH(QString, text);
        QFETCH(QStringList, variants);
        QFETCH(QString, reference);
        QFETCH(bool, picture);
        TrenRun run({"2"});
        run.bank().addQuestion(QStringLiteral("Тема"), 1,
                               TempBank::question(text, variants, "2", false, reference));
        if (picture) {
            // The picture is saved as "Тема/1.bmp", the same theme and number given to the
            // question, so that it appears beside the text.
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            QVERIFY(image.save(run.questionDir() + QStringLiteral("/Тема/1.bmp"), "BMP"));
        }
        QVERIFY(run.startTraining());
        // Pending layout and resize events are handled first, so the geometry measured below is
        // the one actually shown.
        QApplication::processEvents();

        auto* textArea = run.find<QScrollArea>("QuestionArea");
        // The question label is looked up by the object name "QLabel" as it stands.
        auto* question = run.find<QLabel>("QLabel");
        checkWholeText(question, text);
        checkReachable(textArea, question);

        auto* panel = run.find<QScrollArea>("Panel1");
        const QList<QLabel*> labels = variantLabels(run);
        QCOMPARE(labels.size(), variants.size());
        for (int k = 0; k < labels.size(); ++k) {
            // Each label shows " k. " before its variant, so the first reads " 1. " followed by
            // the text.
            checkWholeText(labels[k],
                           QStringLiteral(" %1. ").arg(k + 1) + variants[k]); // numbered
            checkReachable(panel, labels[k]);
            // Each label must begin below the previous one's bottom row, so wrapped variants never
            // overlap.
            if (k > 0)
                QVERIFY(labels[k]->y() > labels[k - 1]->geometry().bottom());
        }

        // Two wrong answers: the reference is shown behind "Неверно! См. ".
        run.answer(QStringLiteral("1"));
        run.answer(QStringLiteral("1"));
        auto* message = run.find<QLabel>("MsgLabel");
        checkWholeText(message, QStringLiteral("Неверно! См. ") + reference);
        checkReachable(run.find<QScrollArea>("MsgArea"), message);
    }

    // Where the texts fit, nothing scrolls: the question page keeps its own geometry.
    void shortTextsNeedNoScrolling() {
        TrenRun run({"2"});
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        // With the default short texts, none of the three areas may show a vertical bar.
        for (const char* name : {"QuestionArea", "Panel1", "MsgArea"})
            QVERIFY2(!run.find<QScrollArea>(name)->verticalScrollBar()->isVisible(), name);
        const QRect panel = run.find<QScrollArea>("Panel1")->geometry();
        const double scale = run.form().width() / 792.0;
        // Top and height follow the design's 218 and 236 pixels at the window's scale, within one
        // pixel: at width 1584 the scale is 2, giving 436 and 472.
        QVERIFY(qAbs(panel.top() - 218 * scale) <= 1 && qAbs(panel.height() - 236 * scale) <= 1);
    }

    // A variant set bold under the cursor keeps its lines, and no variant moves.
    void hoverBoldMovesNothing() {
        TrenRun run({"2"});
        run.bank().addQuestion(QStringLiteral("Тема"), 1,
                               TempBank::question(QStringLiteral("Вопрос"), longVariants(4), "2"));
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        const QList<QLabel*> labels = variantLabels(run);
        // Geometries are recorded before hovering so that any movement caused by the bold face
        // shows up as a changed rectangle.
        QList<QRect> before;
        for (QLabel* label : labels)
            before << label->geometry();
        auto* second = qobject_cast<WrapLabel*>(labels[1]);
        // The wrapped lines in the normal face are kept to compare with the lines once bold.
        const QStringList lines = second->lines();

        QTest::mouseMove(second, QPoint(5, 5));
        // QTRY_VERIFY keeps processing events and retrying until the hover takes effect or its
        // timeout runs out.
        QTRY_VERIFY(second->font().bold());
        QApplication::processEvents();
        // The line breaks must not change when the face turns bold.
        QCOMPARE(second->lines(), lines);
        for (int k = 0; k < labels.size(); ++k)
            QCOMPARE(labels[k]->geometry(), before[k]);
    }

    // Scrolling the variants under a resting cursor makes the variant now under it bold.
    void hoverFollowsScrolling() {
        TrenRun run({"2"});
        run.bank().addQuestion(QStringLiteral("Тема"), 1,
                               TempBank::question(QStringLiteral("Вопрос"), longVariants(12), "2"));
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        auto* panel = run.find<QScrollArea>("Panel1");
        QWidget* viewport = panel->viewport();
        // The point is 10 pixels below the top of the viewport, halfway across, where the first
        // variant lies before scrolling.
        const QPoint spot = viewport->mapToGlobal(QPoint(viewport->width() / 2, 10));
        QCursor::setPos(spot);
        QTRY_VERIFY(variantLabels(run)[0]->font().bold());

        // The scroll happens with the cursor left where it is, so any change of bold face can only
        // come from the scroll.
        panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
        QWidget* variants = panel->widget();
        // childAt looks in the content widget's own coordinates, so the fixed global point is
        // mapped again after scrolling to find the label now under it.
        auto* label = qobject_cast<QLabel*>(variants->childAt(variants->mapFromGlobal(spot)));
        QVERIFY(label && label != variantLabels(run)[0]);
        QVERIFY(label->font().bold());
        QVERIFY(!variantLabels(run)[0]->font().bold());
    }

    // After a key changes the question under a resting cursor, the variant under it is bold at
    // once, without any movement of the mouse.
    void hoverAfterKeyChange() {
        // Two questions, so the Right key has a next question to go to.
        TrenRun run({"2", "2"});
        QVERIFY(run.startTraining());
        QApplication::processEvents();
        QLabel* third = variantLabels(run)[2];
        // The cursor rests on the third variant, five pixels in from its corner.
        QCursor::setPos(third->mapToGlobal(QPoint(5, 5)));
        QTRY_VERIFY(third->font().bold());
        run.press(Qt::Key_Right);
        QCOMPARE(run.number(), QStringLiteral("2 / 2"));
        const QList<QLabel*> labels = variantLabels(run);
        // After the change the labels are new objects, so the bold state cannot be left over from
        // the old third label.
        QVERIFY(labels[2] != third);
        QVERIFY(labels[2]->font().bold());
        // Only the label under the cursor is bold; the two above it are not.
        QVERIFY(!labels[0]->font().bold() && !labels[1]->font().bold());
    }

    // A correct answer gives the success headline and a wrong one the failure headline, for both
    // training and a ticket.
    void headlinesFit_data() {
        QTest::addColumn<bool>("ticket");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("headline");
        QTest::newRow("training without errors")
            << false << QStringLiteral("2") << QStringLiteral("Ошибок не допущено");
        QTest::newRow("training with errors")
            << false << QStringLiteral("1") << QStringLiteral("Были допущены ошибки");
        QTest::newRow("ticket passed")
            << true << QStringLiteral("2") << QStringLiteral("Билет сдан");
        QTest::newRow("ticket failed")
            << true << QStringLiteral("1") << QStringLiteral("Билет не сдан");
    }
    void headlinesFit() {
        QFETCH(bool, ticket);
        QFETCH(QString, answer);
        QFETCH(QString, headline);
        TrenRun run({"2", "2"});
        if (ticket) {
            // The ticket is answered with a plain Enter after each answer, without the retry and
            // confirm steps training uses.
            QVERIFY(run.startTicket(7));
            for (int i = 0; i < 2; ++i) {
                run.answer(answer);
                run.enter();
            }
        } else {
            QVERIFY(run.startTraining());
            finishTraining(run, 2, answer);
        }
        // Page 1 is the result page that holds the headline and the count labels.
        QCOMPARE(run.page(), 1);
        auto* label = run.find<QLabel>("ResMsgLabel");
        QCOMPARE(label->text(), headline);
        checkFits(label);
        // No larger than the design's 64 pixels; a short headline keeps them.
        const int design = scaledPixels(run.form(), 64);
        QVERIFY(label->font().pixelSize() <= design);
        // Only "Билет сдан" must keep the full design size, within a pixel; the longer headlines
        // may be shrunk, as long as they fit.
        if (headline == QStringLiteral("Билет сдан"))
            QVERIFY(label->font().pixelSize() >= design - 1);
        // The labels beside it fit too.
        for (const char* name : {"Label3", "Label4", "Label5", "Label8", "Label7", "BiletLabel",
                                 "QCntLabel", "BadCntLabel"})
            checkFits(run.find<QLabel>(name));
    }

    // Both "Закрыть" buttons take the window's scale, and their caption fits.
    void closeButtonsScale() {
        TrenRun run({"2"});
        QVERIFY(run.startTraining());
        finishTraining(run, 1, QStringLiteral("2"));
        for (const char* name : {"TestCloseBtn", "ResCloseBtn"}) {
            auto* button = run.find<QPushButton>(name);
            QCOMPARE(button->text(), QStringLiteral("Закрыть"));
            // The font may be at most one pixel below 13 design pixels at the window's scale,
            // which allows for rounding.
            QVERIFY2(button->font().pixelSize() >= scaledPixels(run.form(), 13) - 1, name);
            // The caption must be strictly narrower than the button, leaving at least a pixel to
            // spare.
            QVERIFY2(QFontMetrics(button->font()).horizontalAdvance(button->text()) <
                         button->width(),
                     name);
        }
        for (const char* name : {"Label2", "WasLabel", "Label1", "NearValidLabel"})
            checkFits(run.find<QLabel>(name));
    }

    // A judged field is disabled, and still shows the given answer in black.
    void judgedAnswerIsBlack_data() {
        QTest::addColumn<bool>("ticket");
        QTest::newRow("training, judged correct") << false;
        QTest::newRow("ticket, a question answered before") << true;
    }
    void judgedAnswerIsBlack() {
        QFETCH(bool, ticket);
        TrenRun run({"2", "2"});
        QVERIFY(ticket ? run.startTicket(3) : run.startTraining());
        run.answer(QStringLiteral("2"));
        if (ticket) {
            // Question 1 is answered first and judged, so returning to it with Left shows it in
            // its judged state.
            run.enter();             // on to question 2
            run.press(Qt::Key_Left); // back to the answered question 1
            QCOMPARE(run.number(), QStringLiteral("1 / 2"));
        }
        auto* field = run.find<QLineEdit>("Edit1");
        QVERIFY(!field->isEnabled());
        // The field keeps the given answer, with the trailing blank, after it is disabled.
        QCOMPARE(field->text(), QStringLiteral("2 "));
        // The darkest pixel must be below 48 out of 255; the value is printed on failure to show
        // how light the text came out.
        QVERIFY2(darkestGrey(field) < 48, qPrintable(QString::number(darkestGrey(field))));
    }

    // Qt's standard question box under the station's set-up.
    void standardQuestionBoxIsRussian() {
        QStringList texts;
        // The zero timer fires once the modal loop of QMessageBox::question is running, so the box
        // is found as the active modal widget.
        QTimer::singleShot(0, [&texts] {
            QWidget* shown = QApplication::activeModalWidget();
            // The guard closes the box even when a check returns early; otherwise question() would
            // never return and the test would hang.
            const auto close = qScopeGuard([shown] {
                if (shown)
                    shown->close();
            });
            auto* box = qobject_cast<QMessageBox*>(shown);
            QVERIFY(box);
            // '&' marks a keyboard shortcut in a button text and is removed before comparing.
            for (QAbstractButton* button : box->buttons())
                texts << button->text().remove(QChar('&'));
        });
        QMessageBox::question(nullptr, QStringLiteral("Вопрос"), QStringLiteral("Продолжить?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The button order depends on the platform style, so the texts are sorted; "Да", "Нет",
        // "Отмена" is already in sorted order.
        texts.sort();
        QCOMPARE(texts, (QStringList{"Да", "Нет", "Отмена"}));
    }

    // The directory dialog the station asks for the question directory with: its columns,
    // entries and places are Russian.
    void directoryDialogIsRussian() {
        // The folder "Тема" makes sure the listing has at least one row whose type and date can be
        // read.
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("Тема")));
        QStringList headers;
        QString kind;
        QString date;
        QStringList places;
        // The lambda captures by reference and runs inside the dialog's modal loop, filling the
        // variables before openFile returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // Rejecting in the guard ends the dialog even if a check fails, so openFile returns
            // with nothing chosen.
            const auto close = qScopeGuard([dialog] {
                if (dialog)
                    dialog->reject();
            });
            QVERIFY(dialog);
            // The lookup by the names "treeView" and "sidebar" needs Qt's own widget-based dialog;
            // with any other dialog findChild gives null and the check fails.
            auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(details);
            const QAbstractItemModel* model = details->model();
            for (int column = 0; column < model->columnCount(); ++column)
                headers << model->headerData(column, Qt::Horizontal).toString();
            // The directory listing fills in after a delay, so the test waits for a first row
            // before reading it.
            QTRY_VERIFY(model->rowCount(details->rootIndex()) > 0);
            const QModelIndex theme = model->index(0, 0, details->rootIndex());
            // Columns 2 and 3 of the first row hold the type and the modified date, whose headers
            // are checked below.
            kind = theme.siblingAtColumn(2).data().toString();
            date = theme.siblingAtColumn(3).data().toString();
            auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            QVERIFY(sidebar);
            for (int row = 0; row < sidebar->model()->rowCount(); ++row)
                places << sidebar->model()->index(row, 0).data().toString();
        });
        const QString chosen = Dialogs::instance().openFile(
            nullptr, QStringLiteral("Укажите каталог с вопросами"), directory.path(),
            QStringLiteral("null.bmp"), QStringLiteral("null.bmp (null.bmp)"));
        // The dialog was rejected, so no path comes back.
        QVERIFY(chosen.isEmpty());
        QCOMPARE(headers, (QStringList{"Имя", "Размер", "Тип", "Дата изменения"}));
        QCOMPARE(kind, QStringLiteral("Папка"));
        // The date is checked only for having no Latin letters, so month names and abbreviations
        // must come out in Russian.
        QVERIFY2(!date.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(date));
        QVERIFY(places.contains(QStringLiteral("Компьютер")));
    }
};

// qExec returns the number of failed tests, which the main program counts toward its failure
// total.
int runTrenFormReadableTests(int argc, char** argv) {
    TrenFormReadableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormReadableTest.moc"
