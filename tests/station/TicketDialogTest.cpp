// The ticket dialog, the shutdown dialog and the password dialog, through their widgets.
#include "core/ConfigUnit.h"
#include "gui/TextConvert.h"
#include "platform/DataSources.h"
#include "platform/NativePath.h"
#include "station/Unit3.h"
#include "station/Unit4.h"
#include "station/Unit5.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/GuiTestMain.h"
#include "support/TempRegistry.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

namespace {

// The same name goes into the fixture SQL and, in CP1251, into Config.MashTable, so the dialog
// reads the table the tests create.
const QString kDrivers = QStringLiteral("Работники цеха эксплуатации");

// Finds a child by object name and ends the whole run with qFatal when it is missing, so a renamed
// control fails at once instead of being used as null.
template <typename T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Types text key by key; Cyrillic letters arrive as key events with their text.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Digits and Latin letters get a real key code, 'a' becoming Qt::Key_A (0x41) since Qt's
        // letter keys use the capital's code; anything from 0x80 up goes as Key_unknown and relies
        // on the event text alone.
        const auto key = c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

// init gives each test a fresh registry, a data source mash on an SQLite file, a reset Config with
// password 1234 and new shutdown and ticket dialogs; cleanup undoes them in reverse order.
class TicketDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString databaseFile;
    std::unique_ptr<TempRegistry> store;

    // Runs statements on the test database through a connection of its own.
    void sql(const QStringList& statements) {
        {
            // A named connection leaves any default connection alone; the inner block ends db and
            // every query before removeDatabase, which Qt would otherwise report as a connection
            // still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
            db.setDatabaseName(databaseFile);
            QVERIFY(db.open());
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                QVERIFY2(query.exec(statement), qPrintable(statement));
            }
        }
        QSqlDatabase::removeDatabase("fixture");
    }

    void createDrivers(const QStringList& rows) {
        // Each row is a raw SQL value list: "5001, 'Андреев', 'А'" becomes VALUES (5001,
        // 'Андреев', 'А'), filling number, surname and the rest of the name.
        QStringList statements = {QStringLiteral("CREATE TABLE \"%1\" (\"Таб №\" INTEGER PRIMARY "
                                                 "KEY, \"Фамилия\" TEXT, \"Имя Отчество\" TEXT)")
                                      .arg(kDrivers)};
        // Both placeholders are filled in one arg call, so a % inside a row is never taken for a
        // further placeholder.
        for (const QString& row : rows)
            statements << QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(kDrivers, row);
        sql(statements);
    }

    // Unlocks the examinee row: the password typed into the shutdown dialog, which is cancelled.
    void unlock(const QString& typed) {
        // The dialog must be shown to take the keys; Escape cancels it, yet the typed text stays
        // in PwdEdit, which is what the ticket dialog's unlocking is checked against below.
        BootForm->show();
        QLineEdit* pwd = control<QLineEdit>(BootForm, "PwdEdit");
        // Without clearing, "123" followed by "1234" would leave "1231234".
        pwd->clear();
        typeInto(pwd, typed);
        QTest::keyClick(BootForm, Qt::Key_Escape);
        QVERIFY(!BootForm->isVisible());
    }

    QComboBox* list() { return control<QComboBox>(Form3, "FIOCombo"); }
    QStringList entries() {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->itemText(i);
        return texts;
    }

private slots:
    void init() {
        store = std::make_unique<TempRegistry>();
        // fromNativePath gives the narrow form the DBQ attribute takes; a failed conversion stops
        // the test before the data source is added.
        databaseFile = folder.filePath(QStringLiteral("mash.sqlite"));
        std::string file;
        QVERIFY(fromNativePath(std::filesystem::path(databaseFile.toStdU16String()), file));
        QVERIFY(ConfigDataSource(DataSourceRequest::Add, kAccessDriver,
                                 DataSourceAttributes({"DSN=mash", "DBQ=" + file})));
        // Config is a shared global, so it is reset per test; the table name is held in CP1251,
        // and 1234 is what unlock and the password dialog must match.
        Config = TConfig{};
        Config.MashTable = toCp1251(kDrivers);
        SetPassword("1234");
        BootForm = new TBootForm;
        Form3 = new TForm3;
    }

    void cleanup() {
        // Dialogs go first and the globals are nulled before init makes new ones; the data source
        // and file go next, the registry last.
        delete Form3;
        delete BootForm;
        Form3 = nullptr;
        BootForm = nullptr;
        ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                         DataSourceAttributes({"DSN=mash"}));
        QFile::remove(databaseFile);
        store.reset();
    }

    void proposesATicketNumberThatTypingReplaces() {
        FakeClock clock;
        // Each showing draws random(1000) once and proposes the value plus one within 1..999: 999
        // gives 1000, which comes down to 999; 0 gives 1; 41 gives 42.
        clock.queueRandom({999, 0, 41});
        Form3->show();
        QCOMPARE(control<QSpinBox>(Form3, "SpinEdit1")->value(), 999); // 1000 comes down
        QCOMPARE(clock.randomRanges(), QList<int>{1000});
        Form3->hide();
        Form3->show();
        QCOMPARE(control<QSpinBox>(Form3, "SpinEdit1")->value(), 1);
        Form3->hide();
        Form3->show();
        QSpinBox* spin = control<QSpinBox>(Form3, "SpinEdit1");
        QCOMPARE(spin->value(), 42);
        // The spin box has the focus, so typing replaces the proposed 42 instead of adding to it,
        // and the fourth digit is not taken.
        QCOMPARE(Form3->focusWidget(), spin);
        typeInto(spin, QStringLiteral("1234"));
        QCOMPARE(spin->text(), QStringLiteral("123"));
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(Form3->result(), int(QDialog::Accepted));
        QCOMPARE(Form3->TicketNo(), 123);
        // With the examinee row locked nothing is chosen: TabNo stays -1 and the entry is empty.
        QCOMPARE(Form3->TabNo, -1);
        QCOMPARE(Form3->ExamineeEntry(), QString());
    }

    void zeroAndEnterGiveTicketOne() {
        FakeClock clock;
        clock.setRandom(500);
        Form3->show();
        QSpinBox* spin = control<QSpinBox>(Form3, "SpinEdit1");
        // Typing 0 replaces the proposed 501 (random 500 plus one); the keypad Enter accepts like
        // Return, and 0 comes up to ticket 1.
        typeInto(spin, QStringLiteral("0"));
        QTest::keyClick(spin, Qt::Key_Enter);
        QCOMPARE(Form3->result(), int(QDialog::Accepted));
        QCOMPARE(Form3->TicketNo(), 1);
    }

    void ticketNumberOfText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "57" << 57;
        // ticketNumberOf clamps to 1..999 and yields 1 for zero, negatives and text that is no
        // number, such as "" or "+".
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-5" << 1;
        QTest::newRow("too large") << "1000" << 999;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("not a number") << "+" << 1;
    }
    void ticketNumberOfText() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(ticketNumberOf(text), number);
    }

    void examineeRowNeedsThePasswordOfTheShutdownDialog() {
        FakeClock clock;
        QWidget* row = list();
        Form3->show();
        QVERIFY(!row->isVisible()); // nothing typed yet
        Form3->hide();
        unlock(QStringLiteral("123"));
        Form3->show();
        QVERIFY(!row->isVisible()); // a wrong password
        Form3->hide();
        unlock(QStringLiteral("1234"));
        Form3->show();
        QVERIFY(row->isVisible());
        QVERIFY(control<QRadioButton>(Form3, "RadioBtn2")->isVisible());
        Form3->hide();
        // PwdEdit still holds 1234 here, so the row stays hidden only because an empty configured
        // password never matches.
        Config.Password.clear(); // no password set: never unlocked
        Form3->show();
        QVERIFY(!row->isVisible());
    }

    void listsDriversFrom5000InBothOrdersKeepingTheChoice() {
        FakeClock clock;
        // 4999 lies below 5000 and is left out; 7000 is listed.
        createDrivers({"5002, 'Яковлев', 'Яков Петрович'", "4999, 'Абрамов', 'Не экзаменуемый'",
                       "5000, 'Ёлкин', 'Егор Егорович'", "5001, 'Андреев', 'Андрей Андреевич'",
                       "7000, 'Еремеев', 'Ефим'"});
        unlock(QStringLiteral("1234"));
        Form3->show();
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_F4); // dropping down reads the table
        // QTRY_VERIFY waits, as the popup may appear only after events are processed.
        QTRY_VERIFY(list()->view()->isVisible());
        // RadioBtn1 orders by name; Ёлкин after Еремеев shows it is not code-point order, where Ё
        // (U+0401) would precede every other capital.
        QCOMPARE(entries(),
                 (QStringList{"Андреев Андрей Андреевич (5001)", "Еремеев Ефим (7000)",
                              "Ёлкин Егор Егорович (5000)", "Яковлев Яков Петрович (5002)"}));
        list()->hidePopup();
        // Index 2 in name order is Ёлкин, so TabNo becomes 5000 and ExamineeName his name in
        // CP1251.
        list()->setCurrentIndex(2);
        QCOMPARE(Form3->TabNo, 5000);
        QCOMPARE(fromCp1251(Form3->ExamineeName), QStringLiteral("Ёлкин Егор Егорович"));

        // RadioBtn2 orders by personnel number; the reordering keeps Ёлкин chosen, and switching
        // back keeps him too.
        QTest::mouseClick(control<QRadioButton>(Form3, "RadioBtn2"), Qt::LeftButton);
        QCOMPARE(entries(),
                 (QStringList{"Ёлкин Егор Егорович (5000)", "Андреев Андрей Андреевич (5001)",
                              "Яковлев Яков Петрович (5002)", "Еремеев Ефим (7000)"}));
        QCOMPARE(list()->currentText(), QStringLiteral("Ёлкин Егор Егорович (5000)"));
        QTest::mouseClick(control<QRadioButton>(Form3, "RadioBtn1"), Qt::LeftButton);
        QCOMPARE(list()->currentText(), QStringLiteral("Ёлкин Егор Егорович (5000)"));
        QCOMPARE(Form3->TabNo, 5000);

        // Return on the dialog accepts it although the combo box held the focus; ExamineeEntry
        // then gives the chosen entry's text.
        QTest::keyClick(Form3, Qt::Key_Return);
        QCOMPARE(Form3->result(), int(QDialog::Accepted));
        QCOMPARE(Form3->ExamineeEntry(), QStringLiteral("Ёлкин Егор Егорович (5000)"));

        // The next showing resets the choice but keeps the entries.
        Form3->show();
        QCOMPARE(Form3->TabNo, -1);
        QCOMPARE(list()->currentIndex(), -1);
        QCOMPARE(list()->count(), 4);
    }

    void keySearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        // Entries: Андреев (5001), Бобров (5002), Борисов (5003), Васин (5004).
        QTest::newRow("first entry beginning with the letter") << "б"
                                                               << "Бобров Б (5002)";
        QTest::newRow("capital letter") << "В"
                                        << "Васин В (5004)";
        // The second б does not move on to Борисов: the search restarts and lands on Бобров again.
        QTest::newRow("the letter again: the search starts over") << "бб"
                                                                  << "Бобров Б (5002)";
        QTest::newRow("another letter after it") << "бв"
                                                 << "Васин В (5004)";
        // Андреев, Бобров and Борисов all contain р, so Васин is the first entry without it.
        QTest::newRow("no entry begins with it: the first entry lacking it") << "р"
                                                                             << "Васин В (5004)";
        // Every entry holds "(" before its number, so no entry lacks it and nothing is selected,
        // which keySearch reads as an empty text.
        QTest::newRow("every entry contains it, none begins with it") << "("
                                                                      << "";
    }
    void keySearch() {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        FakeClock clock;
        createDrivers({"5001, 'Андреев', 'А'", "5002, 'Бобров', 'Б'", "5003, 'Борисов', 'Б'",
                       "5004, 'Васин', 'В'"});
        unlock(QStringLiteral("1234"));
        Form3->show();
        // LoadExaminees fills the list without dropping it down, so the typed keys search a loaded
        // list.
        Form3->LoadExaminees();
        list()->setFocus();
        typeInto(list(), typed);
        QCOMPARE(list()->currentIndex() < 0 ? QString() : list()->currentText(), selected);
    }

    void missingTableIsReportedAndReadAgainNextTime() {
        FakeClock clock;
        FakeDialogs dialogs;
        unlock(QStringLiteral("1234"));
        Form3->show();
        // The message is announced to FakeDialogs before the failing load and then appears in
        // messages() for the checks below.
        dialogs.expectMessage();
        Form3->LoadExaminees();
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().at(0).startsWith(
            QStringLiteral("Невозможно открыть таблицу [%1]\nиз-за следующей ошибки:\n")
                .arg(kDrivers)));
        QCOMPARE(list()->count(), 0);

        // The failure is not remembered: once the table exists, dropping the list down reads it
        // again and finds the one row.
        createDrivers({"5001, 'Андреев', 'А'"});
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_F4);
        QTRY_COMPARE(list()->count(), 1);
        QTest::keyClick(list()->view(), Qt::Key_Escape); // Esc cancels even from the open list
        QCOMPARE(Form3->result(), int(QDialog::Rejected));
        QVERIFY(!Form3->isVisible());
    }

    void shutdownDialogChoicesAndPassword() {
        // Two configuration keys, whose names the dialog lists in ThemeEdit with none selected at
        // first.
        store->write("[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\MashTest\\Config]\n"
                     "[HKEY_LOCAL_MACHINE\\Software\\Tolvar Software\\Депо 2\\Config]\n");
        BootForm->show();
        QComboBox* themes = control<QComboBox>(BootForm, "ThemeEdit");
        QCOMPARE(themes->count(), 2);
        QCOMPARE(themes->currentIndex(), -1);
        // With no name chosen, Close is preselected and the focus is on the password field.
        QCOMPARE(BootForm->SelectedChoice(), TBootForm::Choice::Close);
        QCOMPARE(BootForm->focusWidget(), control<QLineEdit>(BootForm, "PwdEdit"));

        // Choosing a configuration name selects the restart with it.
        themes->setFocus();
        // Down moves the selection from -1 to the first name.
        QTest::keyClick(themes, Qt::Key_Down);
        QCOMPARE(BootForm->SelectedChoice(), TBootForm::Choice::RestartWithConfig);
        QCOMPARE(BootForm->ChosenConfig(), QStringLiteral("MashTest"));

        // Leaving the exam shell: nothing happens without the password.
        QTest::mouseClick(control<QRadioButton>(BootForm, "RadioGroup1_1"), Qt::LeftButton);
        QPushButton* ok = control<QPushButton>(BootForm, "BitBtn1");
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(BootForm->isVisible());
        // typeInto appends: after "12" fails, "34" makes the field 1234 and OK closes the dialog.
        typeInto(control<QLineEdit>(BootForm, "PwdEdit"), QStringLiteral("12"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(BootForm->isVisible());
        typeInto(control<QLineEdit>(BootForm, "PwdEdit"), QStringLiteral("34"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!BootForm->isVisible());
        QCOMPARE(BootForm->result(), int(QDialog::Accepted));

        // The next showing keeps the choice and the password, and lists the names anew.
        BootForm->show();
        // RadioGroup1_1 is RestartNormal; choice and password survive hiding, while the name is
        // cleared as the list is filled again.
        QCOMPARE(BootForm->SelectedChoice(), TBootForm::Choice::RestartNormal);
        QCOMPARE(BootForm->PasswordText(), QStringLiteral("1234"));
        QCOMPARE(BootForm->ChosenConfig(), QString());
        QTest::mouseClick(control<QRadioButton>(BootForm, "RadioGroup1_4"), Qt::LeftButton);
        control<QLineEdit>(BootForm, "PwdEdit")->clear();
        QTest::keyClick(BootForm, Qt::Key_Return); // other choices need no password
        QCOMPARE(BootForm->result(), int(QDialog::Accepted));
        QCOMPARE(BootForm->SelectedChoice(), TBootForm::Choice::SwitchOff);
    }

    void passwordDialogClosesConfirmedOnlyWithThePassword() {
        TPasswordDlg dialog;
        dialog.show();
        QLineEdit* field = control<QLineEdit>(&dialog, "Password");
        // The field takes the focus and hides its text; it is checked against the 1234 set in
        // init.
        QCOMPARE(dialog.focusWidget(), field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        typeInto(field, QStringLiteral("4321"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // Cleared so that 1234 is not added after the wrong 4321.
        field->clear();
        typeInto(field, QStringLiteral("1234"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.show();
        QTest::mouseClick(control<QPushButton>(&dialog, "CancelBtn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

VINTOR_GUI_TEST_MAIN(TicketDialogTest)
#include "TicketDialogTest.moc"
