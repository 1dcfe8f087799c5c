// The main window: start-up on a temporary registry and bank, theme menu, pages, effects, hover.
#include "core/ConfigUnit.h"
#include "gui/ClickLabel.h"
#include "gui/TextConvert.h"
#include "platform/DataSources.h"
#include "platform/NativePath.h"
#include "station/StationWindows.h"
#include "station/Unit1.h"
#include "station/Unit2.h"
#include "station/Unit3.h"
#include "station/Unit4.h"
#include "station/Unit5.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/TempBank.h"
#include "support/TempRegistry.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// The title expected on each question-directory dialog.
const QString kDirectoryTitle = QStringLiteral("Укажите каталог с вопросами");

// A control of the main window, found by its name.
template <class T> T* control(const char* name) {
    // MainForm is the global that createStationWindows fills. qFatal stops the run, so a renamed
    // control fails loudly instead of through a null pointer.
    T* found = MainForm->findChild<T*>(name);
    if (!found)
        qFatal("the main window has no control %s", name);
    return found;
}

// The About lines Label2 to Label9, top to bottom.
QList<QLabel*> aboutLines() {
    // Label2 to Label9 are the About page's eight lines, which colourEffect also lights in pairs.
    QList<QLabel*> lines;
    for (int n = 2; n <= 9; ++n)
        lines << control<QLabel>(qPrintable(QStringLiteral("Label%1").arg(n)));
    return lines;
}

// Writes the configuration "Test" as the instructor's tool would have left it.
void storeConfig(const std::string& qpath, const std::string& dbAlias = "/var/db/mash.sqlite") {
    // SaveConfig writes under the current ConfigName, so that name is "Test" while saving. Config
    // and ConfigName are then set back as init leaves them, so start-up must read the
    // configuration back by itself.
    ConfigName = "Test";
    TConfig config;
    config.QPath = qpath;
    config.DBAlias = dbAlias;
    // These fields keep fixed values and only QPath and DBAlias change between tests.
    config.MaxInvalid = 3;
    config.AnsTime = 25;
    config.QTableKey = 112;
    SaveConfig(config);
    Config = TConfig{};
    ConfigName = "MashTest";
}

TConfig storedConfig() {
    // LoadConfig reads under ConfigName, so this also leaves ConfigName set to "Test".
    ConfigName = "Test";
    TConfig config;
    LoadConfig(config);
    return config;
}

// A separator is listed as "-", so a whole menu can be compared as one list of strings.
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QColor textColour(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

// A highlighted button has a bold font and button text in the active highlight colour. A plain one
// has a normal font and black text.
bool isHighlighted(const QPushButton* button) {
    return button->font().bold() &&
           button->palette().color(QPalette::ButtonText) ==
               button->palette().color(QPalette::Active, QPalette::Highlight);
}

bool isPlain(const QPushButton* button) {
    return !button->font().bold() && button->palette().color(QPalette::ButtonText) == Qt::black;
}

} // namespace

// init and cleanup run around every test slot, so each test gets a fresh temporary registry, bank,
// fake dialogs and fake clock.
class MainFormTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempRegistry> registry_;
    std::unique_ptr<TempBank> bank_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<FakeClock> clock_;
    // This records whether the windows exist, so cleanup still destroys them when a check fails
    // and ends a test early.
    bool windowsCreated_ = false;

    // A bank of three themes, one of them empty; every question loads.
    void fillBank() {
        // The Сигналы theme gets questions 1, 2 and 10, Тормоза gets 2, and "Пусто & ничего" gets
        // none. The menu therefore shows counts 3, 2 and 0.
        for (int n : {1, 2, 10})
            bank_->addQuestion("Сигналы", n,
                               TempBank::question("Какой сигнал?", {"Красный", "Зелёный"}, "1"));
        // A .num file beside the questions. countFileThatDoesNotConvertIsReported adds one named
        // x.num, which does report an error.
        bank_->addFile("Сигналы/3.num");
        // The "&" checks escaping: the menu must show it doubled as "&&", so Qt does not take it
        // as a shortcut mark.
        bank_->addTheme("Пусто & ничего");
        bank_->addQuestion("Тормоза", 1, TempBank::question("Что?", {"Одно", "Другое"}, "2"));
        bank_->addQuestion("Тормоза", 2, TempBank::question("Где?", {"Здесь", "Там"}, "1"));
    }

    void start() {
        // The argument "Test" selects the configuration, which is why ConfigName reads "Test"
        // after start.
        createStationWindows({"Test"});
        windowsCreated_ = true;
    }

    void finish() {
        destroyStationWindows();
        windowsCreated_ = false;
    }

    void startShown() {
        fillBank();
        storeConfig(bank_->qpath());
        start();
        MainForm->show();
        // Waiting until the window is exposed lets the later mouse clicks, hovers and grabs reach
        // a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    }

private slots:
    void init() {
        registry_ = std::make_unique<TempRegistry>();
        bank_ = std::make_unique<TempBank>();
        dialogs_ = std::make_unique<FakeDialogs>();
        clock_ = std::make_unique<FakeClock>();
        Config = TConfig{};
        // init sets ConfigName to "MashTest", so only the start-up argument can change it to
        // "Test".
        ConfigName = "MashTest";
    }

    void cleanup() {
        // The windows are destroyed first. Destroying them saves the configuration and may show a
        // box, which needs the temporary registry and the fake dialogs still in place.
        if (windowsCreated_)
            finish();
        clock_.reset();
        dialogs_.reset();
        bank_.reset();
        registry_.reset();
    }

    void startsOnConfiguredBank() {
        fillBank();
        storeConfig(bank_->qpath(), "/var/db/depot.sqlite");
        start();

        QCOMPARE(ConfigName, std::string("Test"));
        // Start-up did not ask to end, and no dialog came up at all.
        QVERIFY(!MainForm->endRequested());
        QVERIFY(dialogs_->shown().isEmpty());
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Программа тестирования машинистов"));
        // The application's title goes on the boxes; as Qt's display name the platforms would
        // append it to every window's caption.
        QCOMPARE(Dialogs::title(), QStringLiteral("Программа тестирования машинистов"));
        // The display name stays the plain application name, so the title was not set as Qt's
        // display name.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
        QCOMPARE(control<QStackedWidget>("Notebook1")->currentIndex(), 0);
        QVERIFY(control<QTimer>("Timer1")->isActive());
        // Timer1 runs from start-up at 150 ms.
        QCOMPARE(control<QTimer>("Timer1")->interval(), 150);
        // The three themes are in name order, so the empty theme comes first.
        QCOMPARE(MainForm->Themes.size(), size_t(3));
        QCOMPARE(fromCp1251(MainForm->Themes[0].Name), QStringLiteral("Пусто & ничего"));
        QCOMPARE(fromCp1251(MainForm->Themes[1].Name), QStringLiteral("Сигналы"));
        QCOMPARE(MainForm->QuestionsPerTicket, (std::string{'\x01', '\x03', '\x01'}));
        // The data source names the configured database from start to end.
        QCOMPARE(DataSourceFile("mash"), std::optional<std::string>("/var/db/depot.sqlite"));

        // The five windows exist, in their globals, with their captions.
        QCOMPARE(TrenForm->windowTitle(), QStringLiteral("Тренинг"));
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Выбор билета"));
        QCOMPARE(PasswordDlg->windowTitle(), QStringLiteral("Ввод пароля"));
        QCOMPARE(BootForm->windowTitle(), QStringLiteral("Завершение работы"));

        finish();
        // finish clears the MainForm global and removes the data source. It also writes the
        // configuration back.
        QCOMPARE(MainForm, nullptr);
        QCOMPARE(DataSourceFile("mash"), std::nullopt);
        QCOMPARE(storedConfig().QPath, bank_->qpath());
    }

    // The directory dialog comes until the chosen directory holds null.bmp; the choice is saved.
    void asksForQuestionDirectory_data() {
        // Two rows: an empty QPath, and a QPath naming a directory that lacks null.bmp.
        QTest::addColumn<bool>("configured");
        QTest::newRow("empty QPath") << false;
        QTest::newRow("QPath without null.bmp") << true;
    }
    void asksForQuestionDirectory() {
        QFETCH(bool, configured);
        fillBank();
        // The first answer picks other.bmp in a directory that still lacks null.bmp, so the dialog
        // must come again. The second answer picks null.bmp in the bank and is accepted, which
        // gives exactly two dialogs.
        QTemporaryDir elsewhere;
        QFile other(elsewhere.filePath("other.bmp"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        storeConfig(configured ? toCp1251(elsewhere.path()) : std::string());

        dialogs_->expectOpenFile(other.fileName());
        dialogs_->expectOpenFile(QDir(bank_->path()).filePath("null.bmp"));
        start();

        QCOMPARE(dialogs_->shown().size(), 2);
        for (const FakeDialogs::Shown& shown : dialogs_->shown()) {
            QCOMPARE(shown.kind, FakeDialogs::Kind::OpenFile);
            QCOMPARE(shown.text, kDirectoryTitle);
            QCOMPARE(shown.fileName, QStringLiteral("null.bmp"));
            // The dialog always opens on "Вопросы" beside the executable, whatever QPath held.
            QCOMPARE(shown.directory,
                     QDir(QCoreApplication::applicationDirPath()).filePath("Вопросы"));
        }
        QVERIFY(!MainForm->endRequested());
        // The accepted directory is kept in Config straight away, and the bank's themes load from
        // it.
        QCOMPARE(Config.QPath, bank_->qpath());
        QCOMPARE(MainForm->Themes.size(), size_t(3));
        finish();
        QCOMPARE(storedConfig().QPath, bank_->qpath());
    }

    void cancelledDirectoryDialogEndsProgram() {
        // QPath points to a directory that does not exist. An empty file name as the dialog's
        // answer stands for Cancel.
        storeConfig(toCp1251(bank_->path()) + "/missing/");
        dialogs_->expectOpenFile(QString());
        start();

        // A cancel asks the program to end. The window is never shown, no themes are read and no
        // data source is registered.
        QVERIFY(MainForm->endRequested());
        QVERIFY(!MainForm->isVisible());
        QVERIFY(MainForm->Themes.empty());
        QCOMPARE(DataSourceFile("mash"), std::nullopt);
        finish();
        // Written back as it was read.
        QCOMPARE(storedConfig().QPath, toCp1251(bank_->path()) + "/missing/");
        // storeConfig never sets MashTable, so this value is the one loading filled in, saved
        // along with the rest.
        QCOMPARE(storedConfig().MashTable, toCp1251("Работники цеха эксплуатации"));
    }

    void countFileThatDoesNotConvertIsReported() {
        fillBank();
        // A second .num file, whose name x is what the error message must mention.
        bank_->addFile("Тормоза/x.num");
        storeConfig(bank_->qpath());
        dialogs_->expectMessage();
        start();

        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY2(dialogs_->messages().first().contains("x"),
                 qPrintable(dialogs_->messages().first()));
        // The report is an error box, yet start-up goes on with all three themes and the data
        // source.
        QCOMPARE(dialogs_->shown().first().icon, Dialogs::Icon::Error);
        QVERIFY(!MainForm->endRequested());
        QCOMPARE(MainForm->Themes.size(), size_t(3));
        QCOMPARE(MainForm->QuestionsPerTicket.size(), size_t(3));
        QVERIFY(DataSourceFile("mash").has_value());
    }

    // A configuration that cannot be read is reported and never overwritten by defaults.
    void unreadableConfigurationIsNotSavedOver() {
        // QPath is stored as a dword instead of text, so reading the configuration fails. The
        // message names QPath.
        registry_->write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Test\\Config]\n"
                         "\"QPath\"=dword:00000001\n"
                         "\"MaxInvalid\"=dword:00000007\n");
        const std::string before = registry_->read();
        dialogs_->expectMessage();
        start();
        QCOMPARE(dialogs_->messages().size(), 1);
        QVERIFY2(dialogs_->messages().first().contains("QPath"),
                 qPrintable(dialogs_->messages().first()));
        QVERIFY(!MainForm->endRequested());
        finish();
        // The registry's text is byte for byte what it was, so nothing was saved over the entry
        // that could not be read.
        QCOMPARE(registry_->read(), before);
    }

    void failedSaveAtEndIsShown() {
        fillBank();
        storeConfig(bank_->qpath());
        start();
        // The store becomes unwritable: its path now runs through a regular file.
        const QByteArray blocked = QDir(bank_->path()).filePath("null.bmp/registry_.reg").toUtf8();
        qputenv("VINTOR_REGISTRY", blocked);
        dialogs_->expectMessage();
        finish();
        QCOMPARE(dialogs_->messages().size(), 1);
        // Failing to save at the end is shown in a box whose text starts "Настройка не сохранена".
        QVERIFY2(dialogs_->messages().first().startsWith("Настройка не сохранена"),
                 qPrintable(dialogs_->messages().first()));
    }

    void themeMenuListsThemesWithCounts() {
        startShown();
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        QMenu* menu = MainForm->findChild<QMenu*>("DirMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The menu pops up at the button's top-left corner.
        QCOMPARE(menu->pos(), control<QPushButton>("Button1")->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(menuTexts(menu), (QStringList{"Выберите тему:\tВсего вопросов", "-",
                                               "Пусто && ничего\t0", "Сигналы\t3", "Тормоза\t2"}));
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(menu->defaultAction(), actions[0]);
        // The empty theme is disabled, and each theme's action carries its index in Themes:
        // Тормоза is Themes[2].
        QCOMPARE(actions[2]->isEnabled(), false);
        QCOMPARE(actions[3]->isEnabled(), true);
        QCOMPARE(actions[4]->data().toInt(), 2);

        // The menu is rebuilt on every use: still one header, one separator, three themes.
        menu->close();
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        QMenu* again = MainForm->findChild<QMenu*>("DirMenu");
        QCOMPARE(again->actions().size(), 5);
        QCOMPARE(MainForm->findChildren<QMenu*>().size(), 1);

        // Clicking the header opens nothing.
        QTRY_VERIFY(again->isVisible());
        // Clicking the default header item must not start training.
        QTest::mouseClick(again, Qt::LeftButton, {},
                          again->actionGeometry(again->actions()[0]).center());
        QVERIFY(!TrenForm->isVisible());
    }

    // With no themes the header is the menu's only item: its two columns are drawn bold, each
    // as wide as its bold text, with room between them.
    void themeMenuHeaderWithoutThemes() {
        // fillBank is skipped here, so the bank has no themes.
        storeConfig(bank_->qpath());
        start();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        QMenu* menu = MainForm->findChild<QMenu*>("DirMenu");
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction* header = menu->actions().value(0);
        QCOMPARE(menu->defaultAction(), header);

        const QImage image = menu->grab().toImage();
        const QRect row = menu->actionGeometry(header);
        // A pixel column counts as inked if any pixel of the header row in it has a grey value
        // below 128. Adjacent inked columns join into one run.
        QList<QPair<int, int>> inked; // runs of columns with text in them, [first, last]
        for (int x = row.left(); x <= row.right(); ++x) {
            bool ink = false;
            for (int y = row.top(); y <= row.bottom() && !ink; ++y)
                ink = qGray(image.pixel(x, y)) < 128;
            if (!ink)
                continue;
            if (!inked.isEmpty() && inked.last().second == x - 1)
                inked.last().second = x;
            else
                inked.append({x, x});
        }
        QFont bold = menu->font();
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        const QFontMetrics normalMetrics(menu->font());
        // Runs closer than two blanks belong to one column.
        const int blank = boldMetrics.horizontalAdvance(QChar(' '));
        QList<QPair<int, int>> columns;
        for (const auto& run : inked) {
            if (!columns.isEmpty() && run.first - columns.last().second <= 2 * blank)
                columns.last().second = run.second;
            else
                columns.append(run);
        }
        QCOMPARE(columns.size(), 2);
        const QString texts[2] = {QStringLiteral("Выберите тему:"),
                                  QStringLiteral("Всего вопросов")};
        for (int i = 0; i < 2; ++i) {
            const int width = columns[i].second - columns[i].first + 1;
            // Each column must be within 3 pixels of its text's bold width. The failure message
            // also gives the normal width, to show which font was used.
            QVERIFY2(qAbs(width - boldMetrics.horizontalAdvance(texts[i])) <= 3,
                     qPrintable(QStringLiteral("%1: %2 pixels, bold %3, normal %4")
                                    .arg(texts[i])
                                    .arg(width)
                                    .arg(boldMetrics.horizontalAdvance(texts[i]))
                                    .arg(normalMetrics.horizontalAdvance(texts[i]))));
        }
        // Both columns lie inside the menu's row.
        QVERIFY(columns[1].second < row.right());
    }

    void demonstrationBankMenu() {
        // This uses the demonstration bank in the source tree. BuildThemeMenu is called directly
        // with a handler that does nothing, so no menu pops up.
        const QString demo = QStringLiteral(VINTOR_SOURCE_DIR "/data/demo");
        storeConfig(toCp1251(demo) + "/");
        start();
        MainForm->BuildThemeMenu([](QAction*) {});
        // The first two actions are the header and the separator, so the rest are the themes, one
        // for each directory.
        const QList<QAction*> items = control<QMenu>("DirMenu")->actions().mid(2);
        const QStringList themes = QDir(demo).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(items.size(), themes.size());
        for (QAction* item : items) {
            const QStringList parts = item->text().split('\t');
            QCOMPARE(parts.size(), 2);
            // Each entry reads "name<tab>count", where count is the number of .tmq files in that
            // theme's directory. Every demo theme has some, so every entry is enabled.
            const int files = QDir(demo + "/" + parts[0]).entryList({"*.tmq"}, QDir::Files).size();
            QVERIFY(files > 0);
            QCOMPARE(parts[1], QString::number(files));
            QVERIFY(item->isEnabled());
        }
    }

    void dirMenuClickStartsTraining() {
        startShown();
        // Left from an earlier ticket run: the training run keeps number and name.
        TrenForm->IsTicket = true;
        TrenForm->TicketNo = 17;
        TrenForm->TabNo = 4512;
        TrenForm->ExamineeName = toCp1251("Иванов");
        TrenForm->Questions = {"stale"};
        // The close box is turned off first, so seeing it on later shows that the training turned
        // it on.
        TrenForm->setCloseBox(false);

        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        QMenu* menu = MainForm->findChild<QMenu*>("DirMenu");
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 5);

        bool wasModal = false;
        QString title;
        QuestionList questions;
        bool closeBox = false;
        // The click below opens TrenForm modally and does not return until it closes. This
        // zero-delay shot is queued first, so it runs inside that modal loop, records the form's
        // state and rejects it.
        QTimer::singleShot(0, this, [&] {
            wasModal = TrenForm->isVisible() && QApplication::activeModalWidget() == TrenForm;
            title = TrenForm->windowTitle();
            questions = TrenForm->Questions;
            closeBox = TrenForm->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            TrenForm->done(QDialog::Rejected);
        });
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(menu->actions()[3]).center());
        QTRY_VERIFY(!TrenForm->isVisible());

        QVERIFY(wasModal);
        QCOMPARE(title, QStringLiteral("Тренинг по теме \"Сигналы\""));
        // Themes[1] is Сигналы, so the training got exactly that theme's three questions.
        QCOMPARE(questions, MainForm->Themes[1].Questions);
        QCOMPARE(questions.size(), size_t(3));
        QVERIFY(closeBox);
        QCOMPARE(TrenForm->IsTicket, false);
        QCOMPARE(TrenForm->TabNo, -1);
        QCOMPARE(TrenForm->TicketNo, 17);
        QCOMPARE(TrenForm->ExamineeName, toCp1251("Иванов"));
    }

    void creditLineSwitchesPages() {
        startShown();
        // Label1 switches between the menu page (0) and the About page (1), and the window title
        // changes with it.
        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        QCOMPARE(control<QStackedWidget>("Notebook1")->currentIndex(), 1);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("О программе"));
        QVERIFY(control<QLabel>("Image1")->isVisible());
        // The About picture is shown and has content.
        QVERIFY(!control<QLabel>("Image1")->pixmap().isNull());
        // Every About line is shown whole on one line, none cut at the window's edge.
        for (const QLabel* line : aboutLines()) {
            const QRect inWindow(line->mapTo(MainForm, QPoint(0, 0)), line->size());
            QVERIFY2(MainForm->rect().contains(inWindow), qPrintable(line->text()));
            const QFontMetrics metrics(line->font());
            QVERIFY2(!line->wordWrap(), qPrintable(line->text()));
            QVERIFY2(line->width() >= metrics.horizontalAdvance(line->text()),
                     qPrintable(line->text()));
            QVERIFY2(line->height() >= metrics.height(), qPrintable(line->text()));
        }
        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        QCOMPARE(control<QStackedWidget>("Notebook1")->currentIndex(), 0);
        QCOMPARE(MainForm->windowTitle(), QStringLiteral("Программа тестирования машинистов"));
    }

    // The lit pair moves outward from the middle and only while the About page is shown.
    void colourEffect() {
        startShown();
        const QColor lit(100, 100, 100);
        // setRandom(100) sets the later random parts, which gives the lit colour (100, 100, 100).
        // The queued 10, 20, 30 are used up by the next tick.
        clock_->setRandom(100);

        clock_->queueRandom({10, 20, 30});
        MainForm->Timer1Timer();
        // A tick on the menu page colours Label1 from the three queued random parts.
        QCOMPARE(textColour(control<ClickLabel>("Label1")), QColor(10, 20, 30));
        QCOMPARE(MainForm->LightPair, 1);

        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        const QStringList lines{"Label2", "Label3", "Label4", "Label5",
                                "Label6", "Label7", "Label8", "Label9"};
        // After the outermost pair (Label2, Label9) the next tick starts again from the middle
        // pair.
        const QStringList expectedLit[] = {{"Label5", "Label6"},
                                           {"Label4", "Label7"},
                                           {"Label3", "Label8"},
                                           {"Label2", "Label9"},
                                           {"Label5", "Label6"}};
        auto checkTick = [&](const QStringList& litNames) {
            MainForm->Timer1Timer();
            for (const QString& name : lines) {
                auto* label = MainForm->findChild<QLabel*>(name);
                QVERIFY(label);
                QCOMPARE(textColour(label), litNames.contains(name) ? lit : QColor(Qt::black));
            }
        };
        for (int tick = 0; tick < 2; ++tick)
            checkTick(expectedLit[tick]);
        // Back on the menu page the pair stays put; it continues when the page returns.
        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        MainForm->Timer1Timer();
        // LightPair is 3 after the two About-page ticks, so the tick on the menu page did not move
        // it.
        QCOMPARE(MainForm->LightPair, 3);
        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        for (int tick = 2; tick < 5; ++tick)
            checkTick(expectedLit[tick]);
        // Three random parts per colour, each below 255.
        for (int range : clock_->randomRanges())
            QCOMPARE(range, 255);
    }

    void contactLineShowsFourMessagesInTurn() {
        startShown();
        QTest::mouseClick(control<ClickLabel>("Label1"), Qt::LeftButton);
        // Each click on Label9 shows one box. The first four texts all differ and the fifth
        // repeats the first, so the texts cycle in fours.
        for (int i = 0; i < 5; ++i) {
            dialogs_->expectMessage();
            QTest::mouseClick(control<ClickLabel>("Label9"), Qt::LeftButton);
        }
        const QStringList shown = dialogs_->messages();
        QCOMPARE(shown.size(), 5);
        QCOMPARE(QSet<QString>(shown.begin(), shown.begin() + 4).size(), 4);
        QCOMPARE(shown[4], shown[0]);
        // Every one of these boxes uses the information icon.
        for (const FakeDialogs::Shown& s : dialogs_->shown())
            QCOMPARE(s.icon, Dialogs::Icon::Information);
    }

    void escapeDoesNothingAndHiddenExitCloses() {
        startShown();
        QVERIFY(!control<QPushButton>("Button2")->isVisible());
        QCOMPARE(control<QPushButton>("Button2")->text(), QStringLiteral("Выход"));
        // Escape goes both to the window and to a button. Neither closes the window or changes the
        // page.
        for (QWidget* target : {static_cast<QWidget*>(MainForm),
                                static_cast<QWidget*>(control<QPushButton>("Button1"))}) {
            QTest::keyClick(target, Qt::Key_Escape);
            QVERIFY(MainForm->isVisible());
            QCOMPARE(control<QStackedWidget>("Notebook1")->currentIndex(), 0);
        }
        // Button2 is hidden, but clicking it in code still closes the main window.
        control<QPushButton>("Button2")->click();
        QVERIFY(!MainForm->isVisible());
    }

    void hoverHighlightFollowsCursor() {
        startShown();
        QPushButton* b1 = control<QPushButton>("Button1");
        QPushButton* b3 = control<QPushButton>("Button3");

        // QCursor::setPos moves the real cursor. The QTRY checks wait for the enter and leave
        // events that move the highlight.
        QCursor::setPos(b1->mapToGlobal(b1->rect().center()));
        QTRY_VERIFY(isHighlighted(b1));
        QVERIFY(isPlain(b3));

        QCursor::setPos(b3->mapToGlobal(b3->rect().center()));
        QTRY_VERIFY(isHighlighted(b3));
        QTRY_VERIFY(isPlain(b1));

        // (2, 2) lies off every button, so no button is left highlighted.
        QCursor::setPos(MainForm->mapToGlobal(QPoint(2, 2)));
        QTRY_VERIFY(isPlain(b3));
        QVERIFY(isPlain(b1));
        QVERIFY(isPlain(control<QPushButton>("Button2")));
    }
};

VINTOR_GUI_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
