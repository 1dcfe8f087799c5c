// The question printout of the settings window, driven through its button and pop-up menu; the
// documents are read back by readers that are not ours (unrtf, pdftotext).
#include "ToolHarness.h"

#include "cfgtool/Unit1.h"
#include "cfgtool/Unit4.h"
#include "support/RtfReader.h"
#include "support/TempBank.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// The caption of a menu item: its two columns.
QString caption(const QAction* action) {
    return action->isSeparator() ? QStringLiteral("-") : action->text();
}

QStringList captions(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << caption(action);
    return texts;
}

std::vector<ReadParagraph> readBack(const QString& file) {
    return readRtf(std::filesystem::path(file.toStdU16String()));
}

// What the progress window and the settings window showed at one moment of the assembly.
struct Moment {
    bool progressShown;
    bool windowEnabled;
    bool waitCursor;
    QString file; // the lines of the file line joined
    int fileLines;
    int windowWidth;
    QString step;
    int maximum;
    int position;
};

// The text of a PDF file, its pages ended by form feeds.
QString pdfText(const QString& pdf, const QStringList& options = {}) {
    QProcess process;
    process.start(QStringLiteral(VINTOR_PDFTOTEXT), options + QStringList{pdf, "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class PrintoutTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ToolHarness> tool;
    std::unique_ptr<TempBank> bank;
    QList<Moment> moments;

    QPushButton* button4() { return tool->control<QPushButton>("Button4"); }
    QMenu* menu() { return Form1->findChild<QMenu*>("PrintMenu"); }
    template <typename Control> Control* progress(const char* name) {
        return ProgressForm->findChild<Control*>(name);
    }

    // Starts the tool on a configuration whose question directory is the bank, with the window
    // at the top of the screen so the menu fits below the button.
    void start() {
        TConfig config;
        config.QPath = bank->qpath();
        ToolHarness::store("MashTest", config);
        tool->start({});
        Form1->move(0, 0);
    }

    // Presses the button and waits for the menu.
    QMenu* openMenu() {
        ToolHarness::click(button4());
        QMenu* shown = menu();
        if (!shown || !QTest::qWaitForWindowExposed(shown))
            return nullptr;
        return shown;
    }

    QAction* item(QMenu* in, const QString& captionStart) {
        for (QAction* action : in->actions())
            if (!action->isSeparator() && action->text().startsWith(captionStart))
                return action;
        QTest::qFail(qPrintable(QStringLiteral("no menu item %1").arg(captionStart)), __FILE__,
                     __LINE__);
        return nullptr;
    }

    // Clicks an item of the open menu; an option item opens the menu anew, which is returned.
    QMenu* clickOption(const QString& captionStart) {
        QPointer<QMenu> old = menu();
        if (!old)
            return nullptr;
        QAction* action = item(old, captionStart);
        if (!action)
            return nullptr;
        QTest::mouseClick(old, Qt::LeftButton, {}, old->actionGeometry(action).center());
        if (!QTest::qWaitFor([&] { return !old && menu() && menu()->isVisible(); }))
            return nullptr;
        return menu();
    }

    // Clicks a theme of the open menu; the printout runs once the menu has closed.
    void clickTheme(const QString& captionStart) {
        QMenu* open = menu();
        QVERIFY(open);
        QAction* action = item(open, captionStart);
        QVERIFY(action);
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(action).center());
    }

    // Sets the action with the action item, starting from "открыть".
    void chooseAction(const QString& action) {
        QVERIFY(openMenu());
        while (!item(menu(), QStringLiteral("Требуемое действие:"))->text().endsWith(action))
            QVERIFY(clickOption(QStringLiteral("Требуемое действие:")));
    }

    // Records the windows' state each time events are processed until stopped.
    void watchProgress(QTimer& timer) {
        moments.clear();
        connect(&timer, &QTimer::timeout, this, [this] {
            if (!ProgressForm->isVisible())
                return;
            const QString file = progress<QLabel>("FileLabel")->text();
            moments.append({ProgressForm->isVisible(), Form1->isEnabled(),
                            QApplication::overrideCursor() != nullptr, QString(file).remove('\n'),
                            int(file.count('\n')) + 1, ProgressForm->frameGeometry().width(),
                            progress<QLabel>("NumLabel")->text(),
                            progress<QProgressBar>("Gauge")->maximum(),
                            progress<QProgressBar>("Gauge")->value()});
        });
        timer.start(0);
    }

    void verifyStateRestored() {
        QVERIFY(Form1->isEnabled());
        QVERIFY(!ProgressForm->isVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    QStringList bankFiles() const {
        QStringList files;
        QDir dir(bank->path());
        for (const QString& entry : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            files << entry << QDir(dir.filePath(entry)).entryList(QDir::Files);
        return files;
    }

private slots:
    void init() {
        tool = std::make_unique<ToolHarness>();
        bank = std::make_unique<TempBank>();
    }
    void cleanup() {
        tool.reset();
        bank.reset();
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Themes in alphabetical order without regard to case, each with its number of questions;
    // a theme without questions disabled; the header the bold default item.
    void menuListsThemesAndOptions() {
        bank->addQuestion("б тема", 1, TempBank::question("x", {"a"}, "1"));
        bank->addQuestion("б тема", 2, TempBank::question("y", {"a"}, "1"));
        bank->addQuestion("А тема & другое", 7, TempBank::question("z", {"a"}, "1"));
        bank->addTheme("Пустая");
        start();
        QMenu* shown = openMenu();
        QVERIFY(shown);
        QCOMPARE(captions(shown),
                 (QStringList{"Выберите тему:\tВсего вопросов", "-", "А тема && другое\t1",
                              "б тема\t2", "Пустая\t0", "-", "С ответами:\tДа",
                              "С правильными ответами:\tНет", "Со ссылками на документы:\tНет",
                              "С именем файла:\tНет", "Требуемое действие:\tоткрыть"}));
        QCOMPARE(shown->defaultAction(), shown->actions().at(0));
        QVERIFY(shown->actions().at(0)->isEnabled());
        QVERIFY(shown->actions().at(2)->isEnabled());
        QVERIFY(!shown->actions().at(4)->isEnabled());
        QCOMPARE(shown->pos(), button4()->mapToGlobal(QPoint(0, 0)));

        // The header and a disabled theme do nothing: no dialog comes (FakeDialogs would fail).
        QTest::mouseClick(shown, Qt::LeftButton, {},
                          shown->actionGeometry(shown->actions().at(4)).center());
        QTest::mouseClick(shown, Qt::LeftButton, {},
                          shown->actionGeometry(shown->actions().at(0)).center());
        QTRY_VERIFY(!shown->isVisible());
        QTest::qWait(50);
        QVERIFY(tool->dialogs().shown().isEmpty());
        QVERIFY(!ProgressForm->isVisible());
    }

    // A name too wide for the screen is shortened in the middle, whole in the item's tip.
    void longThemeNameKeepsTheMenuOnTheScreen() {
        const QString name =
            QString(55, QChar(u'Ш')) + QStringLiteral(" середина ") + QString(55, QChar(u'Щ'));
        bank->addQuestion(name, 1, TempBank::question("x", {"a"}, "1"));
        start();
        QMenu* shown = openMenu();
        QVERIFY(shown);
        const QAction* theme = shown->actions().at(2);
        QVERIFY2(theme->text().contains(QChar(0x2026)) && theme->text().endsWith("Щ\t1"),
                 qPrintable(theme->text()));
        QCOMPARE(theme->toolTip(), name);
        QVERIFY(shown->width() <= shown->screen()->availableGeometry().width());
    }

    void menuOfAMissingDirectoryHasTheFixedItemsOnly() {
        start();
        ToolHarness::retype(tool->control<QWidget>("Edit1"), bank->path() + "/нет");
        QMenu* shown = openMenu();
        QVERIFY(shown);
        QCOMPARE(captions(shown).size(), 8);
        QCOMPARE(captions(shown).at(2), QStringLiteral("-"));
    }

    // Each option switches and the menu reopens at the same place; the action item cycles
    // through the three actions back to "открыть". The options keep their values.
    void optionsSwitchAndTheMenuReopens() {
        bank->addQuestion("Тема", 1, TempBank::question("x", {"a"}, "1"));
        start();
        QMenu* shown = openMenu();
        QVERIFY(shown);
        const QPoint place = shown->pos();
        const QList<std::pair<QString, QString>> switches = {
            {"С ответами:", "С ответами:\tНет"},
            {"С правильными ответами:", "С правильными ответами:\tДа"},
            {"Со ссылками на документы:", "Со ссылками на документы:\tДа"},
            {"С именем файла:", "С именем файла:\tДа"},
            {"Требуемое действие:", "Требуемое действие:\tраспечатать"},
            {"Требуемое действие:", "Требуемое действие:\tсохранить"},
            {"Требуемое действие:", "Требуемое действие:\tоткрыть"},
            {"С ответами:", "С ответами:\tДа"},
        };
        for (const auto& [option, after] : switches) {
            shown = clickOption(option);
            QVERIFY2(shown, qPrintable(option));
            QCOMPARE(shown->pos(), place);
            QVERIFY(captions(shown).contains(after));
        }
        QVERIFY(Form1->WithVariants && Form1->WithAnswers && Form1->WithReferences &&
                Form1->WithFileNames);
        QCOMPARE(Form1->OutputAction, 2);

        // With the keys as well: down to the first option, Enter.
        QAction* first = item(shown, QStringLiteral("С ответами:"));
        for (int i = 0; i < 10 && shown->activeAction() != first; ++i)
            QTest::keyClick(shown, Qt::Key_Down);
        QCOMPARE(shown->activeAction(), first);
        QPointer<QMenu> old = shown;
        QTest::keyClick(shown, Qt::Key_Return);
        QTRY_VERIFY(!old && menu() && menu()->isVisible());
        QVERIFY(!Form1->WithVariants);
        QVERIFY(captions(menu()).contains("С ответами:\tНет"));
        menu()->close();

        // A new press of the button shows the options as they were left.
        shown = openMenu();
        QVERIFY(shown);
        QVERIFY(captions(shown).contains("С ответами:\tНет"));
        QVERIFY(captions(shown).contains("С именем файла:\tДа"));
    }

    // "сохранить": the dialog proposes the name in the question directory, replaces the chosen
    // file without a question and writes exactly the table of paragraphs; nothing is opened.
    void savesTheDocument() {
        bank->addQuestion("Тормоза", 1,
                          TempBank::question("Кран \\№ 395\\ {усл.}\rвторая строка",
                                             {"Отпуск", "Торможение\rи перекрыша"}, "2", false,
                                             "ПТЭ {ред. 2}"));
        bank->addQuestion("Тормоза", 2, TempBank::question("Проба?", {"Да"}, "1"));
        start();
        chooseAction("сохранить");
        const QString target = bank->path() + "/готово.rtf";
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old contents") > 0);
        old.close();
        tool->dialogs().expectSaveFile(target);
        QTimer timer;
        watchProgress(timer);
        clickTheme("Тормоза");
        QTRY_VERIFY(tool->dialogs().pending() == 0 && !ProgressForm->isVisible());
        QTRY_VERIFY(!moments.isEmpty());
        timer.stop();

        const FakeDialogs::Shown dialog = tool->dialogs().shown().at(0);
        QCOMPARE(dialog.kind, FakeDialogs::Kind::SaveFile);
        QCOMPARE(QDir(dialog.directory), QDir(bank->path()));
        QCOMPARE(dialog.fileName, QStringLiteral("Вопросы по теме Тормоза.rtf"));
        QCOMPARE(dialog.filter, QStringLiteral("Файлы RTF (*.rtf)"));
        const std::vector<ReadParagraph> expected = {heading("Вопросы по теме: Тормоза"),
                                                     heading(""),
                                                     heading("Вопрос 1"),
                                                     plain("Кран \\№ 395\\ {усл.}"),
                                                     plain("вторая строка"),
                                                     bold("Варианты ответов:"),
                                                     plain(" 1. Отпуск"),
                                                     plain(" 2. Торможение"),
                                                     plain("и перекрыша"),
                                                     plain(""),
                                                     heading("Вопрос 2"),
                                                     plain("Проба?"),
                                                     bold("Варианты ответов:"),
                                                     plain(" 1. Да")};
        const std::vector<ReadParagraph> read = readBack(target);
        QVERIFY2(read == expected, describe(read).c_str());
        QVERIFY(tool->opener().opened.isEmpty());
        verifyStateRestored();

        // While the questions were assembled: the window disabled, the wait cursor, the
        // progress of each question in turn; the file line the chosen path.
        QStringList steps;
        for (const Moment& m : moments) {
            QVERIFY(m.progressShown && !m.windowEnabled && m.waitCursor);
            QCOMPARE(m.file, target);
            QCOMPARE(m.maximum, 2);
            if (steps.isEmpty() || steps.last() != m.step)
                steps << m.step;
        }
        QCOMPARE(steps, (QStringList{"Подготовка вопроса 1 / 2", "Подготовка вопроса 2 / 2"}));
        QCOMPARE(moments.first().position, 1);
        QCOMPARE(moments.last().position, 2);
        QCOMPARE(progress<QLabel>("NumLabel")->text(), QStringLiteral("Сохранение файла..."));
    }

    // "открыть" with every option off: per question an empty paragraph, the heading, the text;
    // the saved file is opened. A theme of one question runs the bar from 1 to 1.
    void opensTheDocumentWithEveryOptionOff() {
        bank->addQuestion("Сигналы", 4, TempBank::question("Красный?", {"Стой"}, "1"));
        start();
        QVERIFY(openMenu());
        QVERIFY(clickOption("С ответами:"));
        const QString target = bank->path() + "/сигналы";
        tool->dialogs().expectSaveFile(target); // typed without the extension
        QTimer timer;
        watchProgress(timer);
        clickTheme("Сигналы");
        QTRY_COMPARE(tool->opener().opened, QStringList{target + ".rtf"});
        timer.stop();
        const std::vector<ReadParagraph> read = readBack(target + ".rtf");
        const std::vector<ReadParagraph> expected = {heading("Вопросы по теме: Сигналы"),
                                                     heading(""), heading("Вопрос 1"),
                                                     plain("Красный?")};
        QVERIFY2(read == expected, describe(read).c_str());
        QVERIFY(!moments.isEmpty());
        for (const Moment& m : moments)
            QVERIFY(m.maximum == 1 && m.position == 1);
        verifyStateRestored();
    }

    // Files 1, 2 and 5: the third heading is question 3 with the file 5.tmq.
    void fileNamesAreTheFilesOnDisk() {
        for (int number : {5, 1, 2})
            bank->addQuestion(
                "Тема", number,
                TempBank::question(QStringLiteral("Файл %1").arg(number), {"a"}, "1"));
        start();
        QVERIFY(openMenu());
        QVERIFY(clickOption("С ответами:"));
        QVERIFY(clickOption("С именем файла:"));
        const QString target = bank->path() + "/тема.rtf";
        tool->dialogs().expectSaveFile(target);
        clickTheme("Тема");
        QTRY_VERIFY(!tool->opener().opened.isEmpty());
        std::vector<ReadParagraph> headings;
        for (const ReadParagraph& p : readBack(target))
            if (p.size == 12)
                headings.push_back(p);
        const std::vector<ReadParagraph> expected = {
            heading("Вопросы по теме: Тема"), heading(""), heading("Вопрос 1 (1.tmq)"),
            heading("Вопрос 2 (2.tmq)"), heading("Вопрос 3 (5.tmq)")};
        QVERIFY2(headings == expected, describe(headings).c_str());
    }

    void cancelledSaveDoesNothing() {
        bank->addQuestion("Тема", 1, TempBank::question("x", {"a"}, "1"));
        start();
        QVERIFY(openMenu());
        const QStringList before = bankFiles();
        tool->dialogs().expectSaveFile(QString());
        QTimer timer;
        watchProgress(timer);
        clickTheme("Тема");
        QTRY_COMPARE(tool->dialogs().pending(), 0);
        QTest::qWait(50);
        QVERIFY(moments.isEmpty());
        QCOMPARE(bankFiles(), before);
        QVERIFY(tool->opener().opened.isEmpty());
    }

    // "распечатать": no save dialog and no file; the print title in the progress window; the
    // print dialog with the job title, then the text laid over the whole page, page after page.
    void printsWithoutWritingAFile() {
        for (int n = 1; n <= 45; ++n)
            bank->addQuestion("Длинная тема", n,
                              TempBank::question(QStringLiteral("Текст вопроса номер %1").arg(n),
                                                 {"Первый вариант", "Второй вариант"}, "1"));
        start();
        chooseAction("распечатать");
        const QStringList before = bankFiles();
        QTemporaryDir out;
        const QString pdf = out.filePath("printed.pdf");
        tool->dialogs().expectPrint(pdf);
        QTimer timer;
        watchProgress(timer);
        clickTheme("Длинная тема");
        QTRY_VERIFY(QFile::exists(pdf) && tool->dialogs().pending() == 0);
        timer.stop();

        QCOMPARE(tool->dialogs().shown().size(), 1);
        QCOMPARE(tool->dialogs().shown().at(0).kind, FakeDialogs::Kind::Print);
        QCOMPARE(tool->dialogs().shown().at(0).text,
                 QStringLiteral("Вопросы по теме Длинная тема"));
        QVERIFY(!moments.isEmpty());
        QCOMPARE(moments.first().file, QStringLiteral("Печать вопросов по теме Длинная тема"));
        QCOMPARE(bankFiles(), before);
        QVERIFY(tool->opener().opened.isEmpty());
        verifyStateRestored();

        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Вопросы по теме: Длинная тема"), qPrintable(text));
        for (int n = 1; n <= 45; ++n) {
            QVERIFY2(text.contains(QStringLiteral("Вопрос %1\n").arg(n)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Текст вопроса номер %1\n").arg(n)));
        }
        QVERIFY(text.contains("2. Второй вариант\n"));
        QVERIFY2(text.count('\f') > 1, "one page only");
        // No margins: the first word starts at the page's top left corner.
        const QRegularExpression firstWord(
            QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
        const QRegularExpressionMatch match = firstWord.match(pdfText(pdf, {"-bbox"}));
        QVERIFY(match.hasMatch());
        QVERIFY2(match.captured(1).toDouble() < 3 && match.captured(2).toDouble() < 3,
                 qPrintable(match.captured(0)));
        QProcess info;
        info.start(QStringLiteral(VINTOR_PDFINFO), {pdf});
        QVERIFY(info.waitForFinished(60000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression("Title: +Вопросы по теме Длинная тема\n")));
    }

    // A print title wider than the screen allows is shown whole, over several lines.
    void longTitleIsShownWhole() {
        const QString theme = QStringLiteral("Сигналы светофоров, локомотивные и ручные сигналы "
                                             "при маневровой работе на станциях и перегонах");
        bank->addQuestion(theme, 1, TempBank::question("x", {"a"}, "1"));
        start();
        chooseAction("распечатать");
        tool->dialogs().expectPrint(QString());
        QTimer timer;
        watchProgress(timer);
        clickTheme("Сигналы");
        QTRY_COMPARE(tool->dialogs().pending(), 0);
        timer.stop();
        QVERIFY(!moments.isEmpty());
        QCOMPARE(moments.first().file, "Печать вопросов по теме " + theme);
        QVERIFY(moments.first().fileLines > 1);
        QVERIFY(moments.first().windowWidth < ProgressForm->screen()->availableGeometry().width());
    }

    void cancelledPrintPrintsNothing() {
        bank->addQuestion("Тема", 1, TempBank::question("x", {"a"}, "1"));
        start();
        chooseAction("распечатать");
        const QStringList before = bankFiles();
        tool->dialogs().expectPrint(QString());
        clickTheme("Тема");
        QTRY_COMPARE(tool->dialogs().pending(), 0);
        QCOMPARE(bankFiles(), before);
        verifyStateRestored();
    }

    // A question that cannot be loaded, or a document that cannot be written: the message,
    // and the window usable again.
    void failuresAreShownAndTheWindowRestored() {
        bank->addQuestion("Тема", 1, TempBank::question("x", {"a"}, "1"));
        bank->addFile("Тема/07.tmq", {"Текст"}); // listed, opened as 7.tmq: missing
        bank->addQuestion("Вторая", 1, TempBank::question("y", {"a"}, "1"));
        start();
        QVERIFY(openMenu());
        const QString target = bank->path() + "/тема.rtf";
        tool->dialogs().expectSaveFile(target);
        tool->dialogs().expectMessage();
        clickTheme("Тема");
        QTRY_COMPARE(tool->dialogs().pending(), 0);
        QCOMPARE(tool->dialogs().messages().size(), 1);
        QVERIFY2(tool->dialogs().messages().at(0).contains("7.tmq"),
                 qPrintable(tool->dialogs().messages().at(0)));
        QVERIFY(!QFile::exists(target));
        QVERIFY(tool->opener().opened.isEmpty());
        verifyStateRestored();

        QVERIFY(openMenu());
        const QString unwritable = bank->path() + "/нет/вторая.rtf";
        tool->dialogs().expectSaveFile(unwritable);
        tool->dialogs().expectMessage();
        clickTheme("Вторая");
        QTRY_COMPARE(tool->dialogs().pending(), 0);
        QCOMPARE(tool->dialogs().messages().size(), 2);
        QVERIFY2(tool->dialogs().messages().at(1).contains("вторая.rtf"),
                 qPrintable(tool->dialogs().messages().at(1)));
        QVERIFY(tool->opener().opened.isEmpty());
        verifyStateRestored();
    }
};

QTEST_MAIN(PrintoutTest)
#include "PrintoutTest.moc"
