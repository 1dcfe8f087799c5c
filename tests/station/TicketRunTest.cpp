// A ticket run from the main window to the results table, and closing the main window with the
// shutdown dialog's five ways to end, through the real windows.
#include "core/ConfigUnit.h"
#include "core/PasswordDigest.h"
#include "gui/TextConvert.h"
#include "platform/ProgramStart.h"
#include "station/StationWindows.h"
#include "station/Unit1.h"
#include "station/Unit2.h"
#include "station/Unit3.h"
#include "station/Unit5.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSystem.h"
#include "support/GuiTestMain.h"
#include "support/TempBank.h"
#include "support/TempRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Same lookup as in the dialog tests: the name converts to QString, and a missing control ends the
// run with qFatal.
template <class T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// A key as the system sends it: to the focused control of the window, else to the window.
void press(QWidget* window, Qt::Key key, const QString& text = QString()) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::sendKeyEvent(QTest::Click, target, key, text, Qt::NoModifier);
}

// Every character goes as Key_unknown with its text, which a line edit inserts as typed, Latin or
// Cyrillic alike.
void typeInto(QLineEdit* field, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

// init gives each test its own registry, question bank, fake dialogs and fake clock; station
// windows exist only once start() has run.
class TicketRunTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempRegistry> registry_;
    std::unique_ptr<TempBank> bank_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<FakeClock> clock_;
    QString database_;
    // Tells cleanup whether destroyStationWindows is needed; a test that fails before start() or
    // never calls it leaves it false.
    bool windowsCreated_ = false;

    // The configuration "Test" on the bank, with the password "1234".
    void storeConfig() {
        // Set before LoadConfig and SaveConfig so they read and write the configuration Test;
        // cleanup sets it back.
        ConfigName = "Test";
        TConfig config;
        LoadConfig(config);
        config.QPath = bank_->qpath();
        config.DBAlias = toCp1251(database_);
        // Stored as the digest of 1234, while the tests type the plain 1234.
        config.Password = passwordDigest("1234");
        SaveConfig(config);
        // The global is emptied so it holds none of these values when start() creates the windows.
        Config = TConfig{};
    }

    void createDatabase() {
        {
            // Three drivers, 4999 among them, and an empty results table whose Код numbers the
            // rows by itself.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
            db.setDatabaseName(database_);
            QVERIFY(db.open());
            for (const char* sql :
                 {"CREATE TABLE \"Работники цеха эксплуатации\" (\"Таб №\" INTEGER PRIMARY KEY, "
                  "\"Фамилия\" TEXT, \"Имя Отчество\" TEXT)",
                  "INSERT INTO \"Работники цеха эксплуатации\" VALUES (4999, 'Лапшин', 'Родион'), "
                  "(5000, 'Белозёров', 'Игнат Фомич'), (5012, 'Огурцов', 'Семён')",
                  "CREATE TABLE \"Результаты тестирования\" (\"Код\" INTEGER PRIMARY KEY "
                  "AUTOINCREMENT, \"Таб N\" INTEGER, \"Дата\" DATE, \"Билет\" INTEGER, \"Сдал\" "
                  "BOOLEAN, \"Тип\" INTEGER, \"Вопрос\" TEXT)"}) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(QString::fromUtf8(sql)), sql);
            }
        }
        QSqlDatabase::removeDatabase("fixture");
    }

    QStringList recordedRows() {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
            db.setDatabaseName(database_);
            // An unopenable file yields the single row "!" plus the path, so the comparison fails
            // naming it.
            if (!db.open())
                return {"!" + database_};
            QSqlQuery query(QStringLiteral("SELECT \"Таб N\", \"Билет\", \"Сдал\", \"Вопрос\" "
                                           "FROM \"Результаты тестирования\" ORDER BY 1"),
                            db);
            // Each row reads number|ticket|да or нет|question, ordered by personnel number, e.g.
            // 5000|8|нет|Тормоза\1.tmq.
            while (query.next())
                rows << QStringLiteral("%1|%2|%3|%4")
                            .arg(query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toBool() ? "да" : "нет", query.value(3).toString());
        }
        QSqlDatabase::removeDatabase("check");
        return rows;
    }

    // fill: the bank of the ticket run, else the bank as the test left it.
    void start(bool fill = true) {
        if (fill) {
            // Every correct answer is "1" but the one of "Тормоза" 1, which is "2".
            for (int n : {1, 2, 3})
                bank_->addQuestion("Сигналы", n, TempBank::question("Сигнал?", {"Да", "Нет"}, "1"));
            bank_->addFile("Сигналы/2.num");
            bank_->addQuestion("Тормоза", 1, TempBank::question("Тормоз?", {"Нет", "Да"}, "2"));
            bank_->addQuestion("Тормоза", 2, TempBank::question("Кран?", {"Да", "Нет"}, "1"));
        }
        storeConfig();
        // The windows start with the argument Test, the configuration just stored; waiting for
        // exposure lets the clicks and keys below reach a shown window.
        createStationWindows({"Test"});
        windowsCreated_ = true;
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    }

    // The instructor types the password into the shutdown dialog and cancels it.
    void unlock() {
        // close() shows the shutdown dialog and returns only when it ends, so this timer fires
        // inside the dialog: it types 1234 and presses BitBtn2, which cancels, leaving the main
        // window open.
        QTimer::singleShot(0, this, [] {
            typeInto(control<QLineEdit>(BootForm, "PwdEdit"), QStringLiteral("1234"));
            control<QPushButton>(BootForm, "BitBtn2")->click();
        });
        MainForm->close();
        QVERIFY(MainForm->isVisible());
    }

private slots:
    void init() {
        registry_ = std::make_unique<TempRegistry>();
        bank_ = std::make_unique<TempBank>();
        dialogs_ = std::make_unique<FakeDialogs>();
        clock_ = std::make_unique<FakeClock>();
        database_ = bank_->path() + QStringLiteral("/mash.sqlite");
        Config = TConfig{};
    }

    void cleanup() {
        // Windows go first, then the fakes and the bank, the registry last; ConfigName is restored
        // for the next test.
        if (windowsCreated_)
            destroyStationWindows();
        windowsCreated_ = false;
        clock_.reset();
        dialogs_.reset();
        bank_.reset();
        registry_.reset();
        ConfigName = "MashTest";
    }

    // "Билеты", the dialog unlocked, an examinee chosen, the ticket answered with one error:
    // the rows are in the results table.
    void ticketWithExamineeIsRecorded() {
        createDatabase();
        start();
        unlock();
        // Ticket 8, every start offset 8: "Сигналы" gives its questions 1 and 2, "Тормоза" its 1.
        clock_->setRandom(7);

        QString caption;
        int questions = 0;
        // Button3 opens the ticket dialog and this timer fires while it runs: showing and hiding
        // the popup loads the drivers, and Белозёров is chosen by his entry text.
        QTimer::singleShot(0, this, [&] {
            QComboBox* list = control<QComboBox>(Form3, "FIOCombo");
            QVERIFY(list->isVisible());
            list->showPopup();
            list->hidePopup();
            list->setCurrentIndex(list->findText(QStringLiteral("Белозёров Игнат Фомич (5000)")));
            // Queued before Return accepts the ticket dialog, this timer fires once the run window
            // is open; it reads caption and count, answers every question with 1 and closes from
            // the results page, index 1 of Notebook1.
            QTimer::singleShot(0, this, [&] {
                caption = TrenForm->windowTitle();
                questions = int(TrenForm->Questions.size());
                for (int i = 0; i < questions; ++i) {
                    press(TrenForm, Qt::Key_1, QStringLiteral("1"));
                    press(TrenForm, Qt::Key_Return);
                    press(TrenForm, Qt::Key_Return);
                }
                QCOMPARE(control<QStackedWidget>(TrenForm, "Notebook1")->currentIndex(), 1);
                control<QPushButton>(TrenForm, "ResCloseBtn")->click();
            });
            press(Form3, Qt::Key_Return);
        });
        QTest::mouseClick(control<QPushButton>(MainForm, "Button3"), Qt::LeftButton);
        QTRY_VERIFY(!TrenForm->isVisible());

        QCOMPARE(caption,
                 QStringLiteral("Контроль по билету № 8, машинист Белозёров Игнат Фомич (5000)"));
        QCOMPARE(questions, 3);
        // Two start offsets of 8, as many bytes as the bank's two themes.
        QCOMPARE(std::string(Config.Starts), std::string(2, '\x08'));
        // One row comes back: examinee 5000, ticket 8, not passed, naming Тормоза 1, answered 1
        // though its correct answer is 2.
        QCOMPARE(recordedRows(), QStringList{"5000|8|нет|Тормоза\\1.tmq"});
    }

    void emptyTicketIsExplainedAndNotRun() {
        createDatabase();
        bank_->addFile("Пустая/0.num");
        bank_->addQuestion("Пустая", 1, TempBank::question("?", {"Да"}, "1"));
        bank_->addTheme("Без вопросов");
        // start(false) leaves this bank as built, so none of the run's questions are added.
        start(false);
        dialogs_->expectMessage();
        // Return accepts the proposed ticket; the message explains the empty ticket and the run
        // window never shows.
        QTimer::singleShot(0, this, [] { press(Form3, Qt::Key_Return); });
        QTest::mouseClick(control<QPushButton>(MainForm, "Button3"), Qt::LeftButton);
        QTRY_COMPARE(dialogs_->messages().size(), 1);
        QVERIFY(dialogs_->messages().at(0).contains(QStringLiteral("нет ни одного вопроса")));
        QVERIFY(!TrenForm->isVisible());
    }

    void closingEndsTheWayChosen_data() {
        QTest::addColumn<int>("choice"); // -1: cancel the dialog
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("shell");
        QTest::addColumn<QStringList>("power");
        QTest::addColumn<QStringList>("started"); // arguments of the started station
        // The exam-shell row expects the command line of this very program with the argument Test,
        // passed through CP1251 like the written shell values.
        const QString station =
            fromCp1251(commandLine(toCp1251(QCoreApplication::applicationFilePath()), {"Test"}));
        QTest::newRow("cancel") << -1 << ""
                                << "" << false << QStringList() << QStringList() << QStringList();
        // A choice n clicks RadioGroup1_n: 0 close, 1 usual desktop, 2 exam shell, 3 another
        // configuration, 4 switch off.
        QTest::newRow("close") << 0 << ""
                               << "" << true << QStringList() << QStringList() << QStringList();
        QTest::newRow("usual desktop, wrong password: the dialog stays")
            << 1 << ""
            << "4321" << false << QStringList() << QStringList() << QStringList();
        // Only the usual desktop needs the password here; it writes explorer.exe as the shell and
        // asks for a restart.
        QTest::newRow("usual desktop") << 1 << ""
                                       << "1234" << true << QStringList{"explorer.exe"}
                                       << QStringList{"restart"} << QStringList();
        QTest::newRow("exam shell")
            << 2 << ""
            << "" << true << QStringList{station} << QStringList{"restart"} << QStringList();
        // Starting another configuration leaves the main window open and passes the name, blanks
        // included, as one argument.
        QTest::newRow("another configuration with blanks")
            << 3 << "Депо 2 смена"
            << "" << false << QStringList() << QStringList() << QStringList{"Депо 2 смена"};
        // Without a chosen name the program is still started, with no arguments.
        QTest::newRow("no configuration chosen")
            << 3 << ""
            << "" << false << QStringList() << QStringList() << QStringList{};
        QTest::newRow("switch off")
            << 4 << ""
            << "" << true << QStringList() << QStringList{"switch off"} << QStringList();
    }
    void closingEndsTheWayChosen() {
        QFETCH(int, choice);
        QFETCH(QString, config);
        QFETCH(QString, password);
        QFETCH(bool, closed);
        QFETCH(QStringList, shell);
        QFETCH(QStringList, power);
        QFETCH(QStringList, started);
        // Their written, requests and calls are read back after close() returns.
        FakeBootShell bootShell;
        FakePower fakePower;
        FakeProgramStart programStart;
        // Written before start so the dialog lists Депо 2 смена among the names.
        registry_->write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо 2 смена\\Config]\n");
        start();

        bool stayedOpen = false;
        QTimer::singleShot(0, this, [&] {
            if (choice < 0) {
                press(BootForm, Qt::Key_Escape);
                return;
            }
            control<QRadioButton>(BootForm,
                                  qPrintable(QStringLiteral("RadioGroup1_%1").arg(choice)))
                ->click();
            QComboBox* names = control<QComboBox>(BootForm, "ThemeEdit");
            if (!config.isEmpty())
                names->setCurrentIndex(names->findText(config));
            typeInto(control<QLineEdit>(BootForm, "PwdEdit"), password);
            control<QPushButton>(BootForm, "BitBtn1")->click();
            // If the dialog stays open after OK, as with the wrong password, reject() ends it so
            // close() can return instead of waiting forever.
            stayedOpen = BootForm->isVisible();
            if (stayedOpen)
                BootForm->reject();
        });
        MainForm->close();

        QCOMPARE(!MainForm->isVisible(), closed);
        QCOMPARE(stayedOpen, choice == 1 && password != "1234");
        QStringList written;
        for (const std::string& value : bootShell.written)
            written << fromCp1251(value);
        QCOMPARE(written, shell);
        QStringList requests;
        for (const std::string& request : fakePower.requests)
            requests << QString::fromStdString(request);
        QCOMPARE(requests, power);
        // Only choice 3 starts a program: this executable again, with the arguments the row
        // expects.
        if (choice == 3) {
            QCOMPARE(programStart.calls.size(), size_t(1));
            QCOMPARE(programStart.calls.front().program,
                     toCp1251(QCoreApplication::applicationFilePath()));
            QStringList arguments;
            for (const std::string& argument : programStart.calls.front().arguments)
                arguments << fromCp1251(argument);
            QCOMPARE(arguments, started);
        } else {
            QVERIFY(programStart.calls.empty());
        }
    }

    void withoutPasswordClosingEndsAtOnce() {
        start();
        // Cleared after start so the global seen at closing has no password: the window closes at
        // once and the shutdown dialog never shows.
        Config.Password.clear();
        MainForm->close();
        QVERIFY(!MainForm->isVisible());
        QVERIFY(!BootForm->isVisible());
    }
};

VINTOR_GUI_TEST_MAIN(TicketRunTest)
#include "TicketRunTest.moc"
