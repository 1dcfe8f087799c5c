// The settings window's start-up, field rules, saving and closing, driven through its controls.
#include "ToolHarness.h"

#include "cfgtool/HotKeyField.h"
#include "cfgtool/Unit1.h"
#include "cfgtool/Unit2.h"
#include "cfgtool/Unit4.h"
#include "core/PasswordDigest.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "support/TempBank.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <optional>

namespace {

// The name the "Edit3" table box shows for a configuration created with defaults; kResults below
// plays the same part for "Edit4".
const QString kMash = QStringLiteral("Работники цеха эксплуатации");
const QString kResults = QStringLiteral("Результаты тестирования");

// The raw registry value of a configuration, as the registry holds it.
std::optional<registry::Value> rawValue(const QString& name, const char* value) {
    // Reads one value straight from the registry, bypassing the TConfig loader, so a test can see
    // the exact text or the value type that saving left behind.
    registry::Key key;
    // A configuration key that cannot be opened gives nullopt, so every caller QVERIFYs the
    // optional before dereferencing it.
    if (!key.open(configValuesKey(cp(name)), false))
        return std::nullopt;
    // The value comes back with its registry type, which lets unreadConfigurationIsNotSaved check
    // that a DWORD stayed a DWORD.
    return key.read(value);
}

} // namespace

// Drives the settings window through its named controls. Configurations are written with
// ToolHarness::store before tool->start, and the harness reopens the window on them. The
// "Сохранить"/"Закрыть" caption, Form1->Modified and the stored values then show what each action
// did.
class SettingsFieldsTest : public QObject {
    Q_OBJECT
private:
    // Rebuilt by init before every test function and data row, and dropped by cleanup, so no
    // window or dialog expectation carries over.
    std::unique_ptr<ToolHarness> tool;

    // Each lookup is by object name and widget type; a wrong name or type yields nothing and the
    // test fails on first use.
    QLineEdit* edit(const char* name) { return tool->control<QLineEdit>(name); }
    QSpinBox* spin(const char* name) { return tool->control<QSpinBox>(name); }
    QComboBox* combo(const char* name) { return tool->control<QComboBox>(name); }
    QPushButton* button(const char* name) { return tool->control<QPushButton>(name); }
    HotKeyField* hotKey() { return tool->control<HotKeyField>("HotKey1"); }

private slots:
    // A fresh harness per row keeps the queued dialog answers and recorded messages of one row out
    // of the next.
    void init() { tool = std::make_unique<ToolHarness>(); }
    void cleanup() { tool.reset(); }

    // A name without a configuration creates it, lists it as the selected entry and shows
    // the defaults; without a name the tool works on "MashTest".
    void startsOnNewConfiguration_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("name");
        // The three rows show that an empty first argument is treated like no argument, both
        // falling back to "MashTable"'s sibling name "MashTest".
        QTest::newRow("named") << QStringList{"Новая"} << "Новая";
        QTest::newRow("no argument") << QStringList{} << "MashTest";
        QTest::newRow("empty argument") << QStringList{""} << "MashTest";
    }
    void startsOnNewConfiguration() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, name);
        // "Депо" is stored first so the name list must hold it beside the new configuration: two
        // entries, with the new one selected.
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start(arguments);

        QCOMPARE(unicode(ConfigName), name);
        QVERIFY(ToolHarness::exists(name));
        QCOMPARE(tool->window()->windowTitle(),
                 QStringLiteral("Настройка программы тестирования машинистов"));
        QComboBox* names = combo("CfgNameCombo");
        // Two entries: the stored "Депо" and the configuration created by this start.
        QCOMPARE(names->count(), 2);
        QVERIFY(names->findText("Депо") >= 0);
        QCOMPARE(names->currentIndex(), names->findText(name));
        QCOMPARE(names->currentText(), name);
        QCOMPARE(edit("Edit1")->text(), QString());
        QCOMPARE(edit("Edit2")->text(), QStringLiteral("mash"));
        QCOMPARE(combo("Edit3")->currentText(), kMash);
        QCOMPARE(combo("Edit4")->currentText(), kResults);
        QCOMPARE(edit("SpecEdit")->text(), QString());
        QCOMPARE(spin("SpinEdit1")->value(), 3);
        QCOMPARE(spin("SpinEdit2")->value(), 0);
        QCOMPARE(spin("TimeEdit")->value(), 25);
        // The default key code is 112, shown as "F1"; the hot-key test shows 113 as "F2" and 116
        // as "F5".
        QCOMPARE(hotKey()->hotKey(), uint16_t(112));
        QCOMPARE(hotKey()->text(), QStringLiteral("F1"));
        QCOMPARE(edit("PassEdit")->text(), QString());
        // A freshly created configuration counts as unmodified, so the save button still reads
        // "Закрыть".
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Закрыть"));
        QVERIFY(!Form1->Modified);
        QVERIFY(tool->dialogs().shown().isEmpty());
    }

    // The stored values are loaded, but the list has no entry of that spelling.
    void nameDifferingInCaseLoadsValuesWithEmptyBox() {
        // The stored name is "Депо" and the argument is "ДЕПО": the values are still found, so the
        // lookup ignores case.
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start({"ДЕПО"});

        QComboBox* names = combo("CfgNameCombo");
        // Still one entry, so no second configuration was created for the upper-case spelling, and
        // nothing in the list is selected.
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->currentIndex(), -1);
        QCOMPARE(names->currentText(), QString());
        // These are the values of ToolHarness::sample: path "/srv/exam/Вопросы/", table
        // "Машинисты", 4 wrong answers, key 113.
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("/srv/exam/Вопросы/"));
        QCOMPARE(combo("Edit3")->currentText(), QStringLiteral("Машинисты"));
        QCOMPARE(spin("SpinEdit1")->value(), 4);
        QCOMPARE(hotKey()->hotKey(), uint16_t(113));
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Закрыть"));
    }

    // Stored numbers outside a spin field's range are shown inside it and saved as shown.
    void storedNumbersPulledIntoRange_data() {
        QTest::addColumn<int>("maxInvalid");
        QTest::addColumn<int>("maxForValid");
        QTest::addColumn<int>("ansTime");
        QTest::addColumn<int>("shownInvalid");
        QTest::addColumn<int>("shownForValid");
        QTest::addColumn<int>("shownTime");
        // The rows fix the ranges: SpinEdit1 and TimeEdit run 1..100, SpinEdit2 runs 0..100. For
        // example 0 shows as 1, -1 as 0, and 200, 101 and 1000 all show as 100.
        QTest::newRow("below") << 0 << -1 << 0 << 1 << 0 << 1;
        QTest::newRow("above") << 200 << 101 << 1000 << 100 << 100 << 100;
        QTest::newRow("inside") << 7 << 5 << 45 << 7 << 5 << 45;
    }
    void storedNumbersPulledIntoRange() {
        QFETCH(int, maxInvalid);
        QFETCH(int, maxForValid);
        QFETCH(int, ansTime);
        QFETCH(int, shownInvalid);
        QFETCH(int, shownForValid);
        QFETCH(int, shownTime);
        TConfig config = ToolHarness::sample();
        config.MaxInvalid = maxInvalid;
        config.MaxForValid = maxForValid;
        config.AnsTime = ansTime;
        ToolHarness::store("Депо", config);
        tool->start({"Депо"});

        QCOMPARE(spin("SpinEdit1")->value(), shownInvalid);
        QCOMPARE(spin("SpinEdit2")->value(), shownForValid);
        QCOMPARE(spin("TimeEdit")->value(), shownTime);
        // Pulling a stored number into range does not mark the window modified.
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Закрыть"));
        // BitBtn4 saves even while it reads "Закрыть", so the clamped numbers reach the registry.
        ToolHarness::click(button("BitBtn4"));

        // A successful save also ends the run.
        QVERIFY(!tool->running());
        const TConfig saved = ToolHarness::stored("Депо");
        QCOMPARE(saved.MaxInvalid, shownInvalid);
        QCOMPARE(saved.MaxForValid, shownForValid);
        QCOMPARE(saved.AnsTime, shownTime);
        // Everything else is written back as it was loaded.
        QCOMPARE(saved.Starts, config.Starts);
        // The fields that were never touched must come back unchanged, proving the save rewrites
        // the whole configuration from what was loaded.
        QCOMPARE(saved.QPath, config.QPath);
        QCOMPARE(saved.QTableKey, config.QTableKey);
        QCOMPARE(saved.MashTable, config.MashTable);
    }

    // A typed number is pulled into the range when the field is left; text that is no
    // number reads as the minimum.
    void typedNumberPulledIntoRangeOnLeaving_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        // Rows cover clamping at both ends and text that is no number: erased text and a lone "-"
        // both become the field's minimum of 1.
        QTest::newRow("above") << "SpinEdit1"
                               << "500" << 100;
        QTest::newRow("below") << "TimeEdit"
                               << "0" << 1;
        QTest::newRow("negative") << "SpinEdit2"
                                  << "-3" << 0;
        QTest::newRow("erased") << "SpinEdit1"
                                << "" << 1;
        QTest::newRow("sign only") << "TimeEdit"
                                   << "-" << 1;
        QTest::newRow("inside") << "SpinEdit2"
                                << "17" << 17;
    }
    void typedNumberPulledIntoRangeOnLeaving() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, value);
        tool->start({"Депо"});
        QSpinBox* box = spin(qPrintable(field));
        // The value is only checked after leave, because clamping happens when focus leaves the
        // field.
        ToolHarness::retype(box, typed);
        ToolHarness::leave(box);

        QCOMPARE(box->value(), value);
        // The text is checked too, so the field cannot show "500" while holding 100.
        QCOMPARE(box->text(), QString::number(value));
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));
    }

    // A number still being typed when "Сохранить" is pressed is saved as it will stand.
    void saveTakesTypedNumberInRange() {
        // Here the field is never left, so the save itself must clamp.
        tool->start({"Депо"});
        QSpinBox* box = spin("TimeEdit");
        ToolHarness::retype(box, "250");
        ToolHarness::click(button("BitBtn4"));

        QVERIFY(!tool->running());
        // 250 typed into TimeEdit, whose maximum is 100, is saved as 100.
        QCOMPARE(ToolHarness::stored("Депо").AnsTime, 100);
    }

    // The special-symbol field holds one character: "ab" keeps "a" with the cursor after it, and a
    // further "Щ" is refused because the field is full.
    void specialSymbolKeepsFirstCharacter() {
        tool->start({"Депо"});
        QLineEdit* special = edit("SpecEdit");
        ToolHarness::retype(special, "ab");
        QCOMPARE(special->text(), QStringLiteral("a"));
        QCOMPARE(special->cursorPosition(), 1);
        ToolHarness::type(special, "Щ");
        QCOMPARE(special->text(), QStringLiteral("a"));
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));
        ToolHarness::click(button("BitBtn4"));
        // The one kept character is what gets saved.
        QCOMPARE(ToolHarness::stored("Депо").Special, std::string("a"));
    }

    // The field starts empty; only an edited field replaces the stored password.
    void passwordKeptReplacedOrRemoved_data() {
        // "digest" stores passwordDigest of "старый"; any other text is stored as a clear
        // password.
        QTest::addColumn<QString>("stored"); // "digest" or the password kept in the clear
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("erase");
        QTest::addColumn<QString>("matching"); // the text that matches afterwards
        QTest::newRow("untouched digest") << "digest"
                                          << "" << false << "старый";
        QTest::newRow("untouched clear") << "старый"
                                         << "" << false << "старый";
        QTest::newRow("replaced") << "digest"
                                  << "новый пароль" << false << "новый пароль";
        // The erased row types "x" and then deletes it, so the field ends empty yet counts as
        // edited, and the saved password then matches the empty text.
        QTest::newRow("erased") << "digest"
                                << "x" << true << "";
    }
    void passwordKeptReplacedOrRemoved() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, erase);
        QFETCH(QString, matching);
        TConfig config = ToolHarness::sample();
        // Both stored forms are covered so that passwordMatchesStored is checked against a digest
        // and against clear text.
        config.Password = stored == "digest" ? passwordDigest(cp("старый")) : cp(stored);
        ToolHarness::store("Депо", config);
        tool->start({"Депо"});
        QLineEdit* password = edit("PassEdit");
        // The stored password is never put into the field, in either form.
        QCOMPARE(password->text(), QString());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        if (!typed.isEmpty())
            ToolHarness::retype(password, typed);
        if (erase) {
            QTest::keyClick(password, Qt::Key_Backspace);
            QCOMPARE(password->text(), QString());
        }
        // PasswordEdited turns on with any typing and stays on after the text is erased again.
        QCOMPARE(Form1->PasswordEdited, !typed.isEmpty());
        ToolHarness::click(button("BitBtn4"));

        const TConfig saved = ToolHarness::stored("Депо");
        // An untouched field writes the stored bytes back unchanged, so even a clear password
        // stays as it was.
        if (typed.isEmpty())
            QCOMPARE(saved.Password, config.Password);
        else if (!erase)
            QVERIFY(saved.Password != cp(typed)); // never kept in the clear
        // Whatever form was saved, only the expected text matches it and another text does not.
        QVERIFY(passwordMatchesStored(saved.Password, cp(matching)));
        QVERIFY(!passwordMatchesStored(saved.Password, cp("другой")));
    }

    // The directory is stored as typed; the window's bank listing sees it with its separator
    // at once, before anything is saved.
    void questionDirectoryStoredAsTypedAndSeenWithSeparator() {
        // One theme with a question and one empty theme: the listing counts both.
        TempBank bank;
        bank.addQuestion("Сигналы", 1, TempBank::question("Какой?", {"Да", "Нет"}, "1"));
        bank.addTheme("Тормоза");
        tool->start({"Депо"});
        const QString typed = QDir::toNativeSeparators(bank.path());
        ToolHarness::retype(edit("Edit1"), typed);

        // Config.QPath changes on typing, before any save, and gains the trailing separator the
        // typed text lacks.
        QCOMPARE(Config.QPath, bank.qpath());
        QCOMPARE(Config.QPath.back(), kPathSeparator);
        // ScanThemes reads Config.QPath, so it already sees the unsaved directory.
        Form1->ScanThemes();
        QCOMPARE(Form1->Themes.size(), size_t(2));
        QCOMPARE(unicode(Form1->Themes[0].Name), QStringLiteral("Сигналы"));
        QCOMPARE(Form1->ListQuestionFiles(cp("Сигналы")).size(), size_t(1));
        QCOMPARE(edit("Edit1")->text(), typed);
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));

        ToolHarness::click(button("BitBtn4"));
        // The registry keeps the text exactly as typed, without the separator; only reading it
        // back through stored() adds it.
        const auto raw = rawValue("Депо", "QPath");
        QVERIFY(raw);
        QCOMPARE(QString::fromStdU16String(registry::stringOf(*raw)), typed);
        QCOMPARE(ToolHarness::stored("Депо").QPath, bank.qpath());
    }

    // Every combination becomes the key alone; a change of the key leaves "Закрыть", and
    // "Закрыть" saves the key all the same.
    void hotKeyTakesKeyAloneWithoutModifying_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        // Each row gives the key sent, its modifiers, the code expected and the text shown;
        // modifiers never enter the code, as the Ctrl+Alt+F2 row shows with 113.
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << 116 << "F5";
        QTest::newRow("Ctrl+Alt+F2")
            << int(Qt::Key_F2) << int(Qt::ControlModifier | Qt::AltModifier) << 113 << "F2";
        QTest::newRow("Shift+Q") << int(Qt::Key_Q) << int(Qt::ShiftModifier) << 0x51 << "Q";
        // Shift+1 arrives as "!", yet the code is that of the "1" key.
        QTest::newRow("Shift+1 as !")
            << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 0x31 << "1";
        // The keypad row has no text to check, so only the code is compared.
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << 0x67 << "";
        // 0x424 is the Cyrillic letter Ф; the field takes the key it sits on, giving the code of
        // "A".
        QTest::newRow("Russian Ф on A") << 0x424 << int(Qt::NoModifier) << 0x41 << "A";
    }
    void hotKeyTakesKeyAloneWithoutModifying() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QFETCH(QString, shown);
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start({"Депо"});
        HotKeyField* field = hotKey();
        // The field must hold focus for the key events to reach it.
        field->setFocus(Qt::TabFocusReason);
        // A modifier key by itself changes nothing.
        QTest::keyClick(field, Qt::Key_Control, Qt::ControlModifier);
        // A lone Control press leaves the sample's key 113 in place.
        QCOMPARE(field->hotKey(), uint16_t(113));
        // Sent with no text: keyClick knows no keys outside ASCII, and the field reads the key.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), QString(),
                            Qt::KeyboardModifiers(modifiers));

        QCOMPARE(field->hotKey(), uint16_t(code));
        if (!shown.isEmpty())
            QCOMPARE(field->text(), shown);
        // A new hot key does not mark the window modified, so the caption stays "Закрыть".
        QVERIFY(!Form1->Modified);
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Закрыть"));
        ToolHarness::click(button("BitBtn4"));
        // Pressing "Закрыть" still stores the new key.
        QCOMPARE(ToolHarness::stored("Депо").QTableKey, uint16_t(code));
    }

    // Typing into a field marks the window modified; each field lands in its value.
    void editedFieldsAreSaved() {
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start({"Депо"});
        // The caption changes with the first edit already; the remaining fields are then filled
        // before one save.
        ToolHarness::retype(edit("Edit2"), "/var/db/другая.sqlite");
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));
        ToolHarness::retype(combo("Edit3"), "Водители");
        ToolHarness::retype(combo("Edit4"), "Экзамены");
        ToolHarness::retype(spin("SpinEdit1"), "9");
        ToolHarness::retype(spin("SpinEdit2"), "3");
        ToolHarness::retype(spin("TimeEdit"), "40");
        ToolHarness::click(button("BitBtn4"));

        QVERIFY(!tool->running());
        const TConfig saved = ToolHarness::stored("Депо");
        // Field to value: Edit2 is DBAlias, Edit3 MashTable, Edit4 ResTable, SpinEdit1 MaxInvalid,
        // SpinEdit2 MaxForValid, TimeEdit AnsTime.
        QCOMPARE(saved.DBAlias, cp("/var/db/другая.sqlite"));
        QCOMPARE(saved.MashTable, cp("Водители"));
        QCOMPARE(saved.ResTable, cp("Экзамены"));
        QCOMPARE(saved.MaxInvalid, 9);
        QCOMPARE(saved.MaxForValid, 3);
        QCOMPARE(saved.AnsTime, 40);
        QVERIFY(tool->dialogs().shown().isEmpty());
    }

    // "Отмена", Esc in any field and the close box end the run without saving or asking.
    void closingWithoutSaving_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена") << "cancel";
        QTest::newRow("Esc in a field") << "escape";
        QTest::newRow("Esc in the name box") << "escape-name";
        QTest::newRow("Esc after a new name") << "escape-new-name";
        QTest::newRow("close box") << "close";
    }
    void closingWithoutSaving() {
        QFETCH(QString, how);
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start({"Депо"});
        // Two edits are made so that any save would show in the stored values checked below.
        ToolHarness::retype(spin("SpinEdit1"), "9");
        ToolHarness::retype(edit("Edit1"), "/elsewhere");
        // BitBtn5 is the cancel button.
        if (how == "cancel")
            ToolHarness::click(button("BitBtn5"));
        else if (how == "escape")
            QTest::keyClick(edit("Edit1"), Qt::Key_Escape);
        else if (how == "escape-name")
            QTest::keyClick(combo("CfgNameCombo"), Qt::Key_Escape);
        else if (how == "escape-new-name") {
            // Closing is no leaving of the name box: nothing asks to create it.
            ToolHarness::retype(combo("CfgNameCombo"), "Новая");
            // Esc right after a new name is typed must not ask to create that configuration.
            QTest::keyClick(combo("CfgNameCombo"), Qt::Key_Escape);
        } else
            tool->window()->close();

        // The window has closed, no dialog appeared and nothing was started through the starter.
        QVERIFY(!tool->running());
        QVERIFY(tool->dialogs().shown().isEmpty());
        QVERIFY(tool->starter().calls.empty());
        const TConfig saved = ToolHarness::stored("Депо");
        // 4 is the sample's value, not the typed 9, so nothing was saved.
        QCOMPARE(saved.MaxInvalid, 4);
        QCOMPARE(saved.QPath, ToolHarness::sample().QPath);
    }

    // The directory dialog opens where the field points and looks for null.bmp; OK puts the
    // chosen file's directory into the field, Cancel changes nothing.
    void questionDirectoryDialog() {
        // The bank exists only to give the dialog a real directory to return.
        TempBank bank;
        tool->start({"Депо"});
        ToolHarness::retype(edit("Edit1"), "/srv/exam/Вопросы/старые");
        // Modified is cleared after the typing so the checks below see only what the dialog did.
        Form1->SetModified(false);

        // An empty answer from the dialog leaves the field and the modified flag as they were.
        tool->dialogs().expectOpenFile(QString());
        ToolHarness::click(button("BitBtn1"));
        QCOMPARE(edit("Edit1")->text(), QStringLiteral("/srv/exam/Вопросы/старые"));
        QVERIFY(!Form1->Modified);

        // The chosen null.bmp sits in the bank directory; the field receives that directory with a
        // trailing separator, in native form.
        tool->dialogs().expectOpenFile(QDir(bank.path()).filePath("null.bmp"));
        ToolHarness::click(button("BitBtn1"));
        QCOMPARE(edit("Edit1")->text(), QDir::toNativeSeparators(bank.path() + "/"));
        QCOMPARE(Config.QPath, bank.qpath());
        QCOMPARE(tool->saveButtonText(), QStringLiteral("Сохранить"));

        // Both dialogs opened on the field's text up to its last separator, so "старые" is dropped
        // and "/srv/exam/Вопросы/" remains.
        QCOMPARE(tool->dialogs().shown().size(), 2);
        for (const FakeDialogs::Shown& shown : tool->dialogs().shown()) {
            QCOMPARE(shown.kind, FakeDialogs::Kind::OpenFile);
            QCOMPARE(shown.directory, QDir::toNativeSeparators("/srv/exam/Вопросы/"));
            QCOMPARE(shown.fileName, QStringLiteral("null.bmp"));
            QCOMPARE(shown.filter, QStringLiteral("Файл null.bmp (null.bmp)"));
        }
    }

    // The database dialog proposes the field's file; both Access and SQLite files can be
    // picked, the kind the field names listed first.
    void databaseFileDialog_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("firstFilter");
        QTest::addColumn<QString>("directory");
        // The first filter follows the field's extension: ".sqlite" puts SQLite first, while
        // ".mdb" or no extension puts Access first.
        QTest::newRow("SQLite file")
            << "/var/db/mash.sqlite"
            << "База данных SQLite" << QDir::toNativeSeparators("/var/db/");
        QTest::newRow("Access file")
            << "/var/db/mash.mdb"
            << "Access database (*.mdb)" << QDir::toNativeSeparators("/var/db/");
        // With no directory in the field, the dialog opens in the current directory.
        QTest::newRow("no directory")
            << "mash"
            << "Access database (*.mdb)" << QDir::toNativeSeparators(QDir::currentPath());
    }
    void databaseFileDialog() {
        QFETCH(QString, current);
        QFETCH(QString, firstFilter);
        QFETCH(QString, directory);
        // A temporary directory gives a real place for the chosen file.
        QTemporaryDir place;
        const QString chosen = place.filePath("депо.sqlite");
        tool->start({"Депо"});
        ToolHarness::retype(edit("Edit2"), current);
        // Modified is cleared so the later check reflects only the dialog's answer.
        Form1->SetModified(false);

        tool->dialogs().expectOpenFile(QString());
        ToolHarness::click(button("BitBtn2"));
        QCOMPARE(edit("Edit2")->text(), current);
        QVERIFY(!Form1->Modified);

        tool->dialogs().expectOpenFile(chosen);
        ToolHarness::click(button("BitBtn2"));
        // A chosen file replaces the field's text and marks the window modified.
        QCOMPARE(edit("Edit2")->text(), QDir::toNativeSeparators(chosen));
        QVERIFY(Form1->Modified);

        // The first record, from the cancelled dialog, already carries the same options.
        const FakeDialogs::Shown& shown = tool->dialogs().shown().first();
        QCOMPARE(shown.text, QStringLiteral("Укажите файл с базой данных"));
        QCOMPARE(shown.fileName, current);
        QCOMPARE(shown.directory, directory);
        QVERIFY(shown.filter.startsWith(firstFilter));
        QVERIFY(shown.filter.contains("Access database (*.mdb)"));
        QVERIFY(shown.filter.contains("*.sqlite"));
    }

    // A character that the configuration cannot keep is named in a message; nothing is
    // saved and the window stays.
    void textWithoutWindows1251FormIsNotSaved() {
        ToolHarness::store("Депо", ToolHarness::sample());
        tool->start({"Депо"});
        // "中" has no Windows-1251 form, unlike the Cyrillic text around it.
        ToolHarness::retype(combo("Edit3"), QStringLiteral("Машинисты 中"));
        tool->dialogs().expectMessage();
        ToolHarness::click(button("BitBtn4"));

        // The refused save keeps the window open; the message names the field by its label.
        QVERIFY(tool->running());
        QVERIFY(tool->dialogs().messages().value(0).contains("Таблица с машинистами"));
        // The stored table name is still the sample's.
        QCOMPARE(ToolHarness::stored("Депо").MashTable, cp("Машинисты"));
    }

    // A configuration that could not be read is not written over with what the window
    // shows instead.
    void unreadConfigurationIsNotSaved() {
        {
            registry::Key key;
            // QPath is written as a DWORD instead of text, so loading this configuration fails on
            // it.
            QVERIFY(key.open(configValuesKey(cp("Депо")), true));
            key.writeDword("QPath", 5);
            key.writeString("MashTable", u"Машинисты");
        }
        tool->dialogs().expectMessage();
        tool->start({"Депо"});
        // The failed load is reported at start, naming the unreadable value.
        QVERIFY(tool->dialogs().messages().value(0).contains("QPath"));

        tool->dialogs().expectMessage();
        // Saving is refused with a second message, leaving the window running.
        ToolHarness::click(button("BitBtn4"));
        QVERIFY(tool->running());
        const auto raw = rawValue("Депо", "QPath");
        QVERIFY(raw);
        // The value is still a DWORD, so the fields the window showed in its place were not
        // written over it.
        QCOMPARE(raw->type, uint32_t(registry::kDword));
    }

    // The side bar: green, with a lime text running upwards along its middle.
    void sideBarPaintsCreditUpwards() {
        tool->start({"Депо"});
        QWidget* bar = tool->control<QWidget>("PaintBox1");
        // The bar is 15 pixels wide and as tall as the window.
        QCOMPARE(bar->width(), 15);
        QCOMPARE(bar->height(), tool->window()->height());
        const QImage image = bar->grab().toImage();
        int green = 0;
        QRect lime;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pure green (0,128,0) is the background, while a lime pixel is any with little
                // red and blue and much green, so antialiased text edges count too.
                if (pixel == QColor(0, 128, 0))
                    ++green;
                else if (pixel.red() < 60 && pixel.green() > 180 && pixel.blue() < 60)
                    lime |= QRect(x, y, 1, 1);
            }
        // The background covers more than half the bar.
        QVERIFY(green > image.width() * image.height() / 2);
        QVERIFY(!lime.isEmpty());
        // A lime area over ten times taller than wide means the text runs along the bar, not
        // across it.
        QVERIFY(lime.height() > 10 * lime.width());
        // Centred along the bar.
        QVERIFY(qAbs(lime.center().y() - image.height() / 2) <= 6);
    }

    // The two progress windows exist hidden, with their controls.
    void progressWindowsCreatedHidden() {
        tool->start({"Депо"});
        // Both progress windows are globals that exist once the tool has started.
        QVERIFY(CodeProgressForm && ProgressForm);
        QVERIFY(!CodeProgressForm->isVisible());
        QVERIFY(!ProgressForm->isVisible());
        QCOMPARE(CodeProgressForm->objectName(), QStringLiteral("CodeProgressForm"));
        QCOMPARE(CodeProgressForm->windowTitle(), QStringLiteral("Процесс"));
        for (const char* name : {"Label1", "CurLabel", "Label2", "AllLabel"})
            QVERIFY2(CodeProgressForm->findChild<QLabel*>(name), name);
        for (const char* name : {"CurGauge", "AllGauge"})
            QVERIFY2(CodeProgressForm->findChild<QProgressBar*>(name), name);
        QCOMPARE(CodeProgressForm->findChild<QLabel*>("Label1")->text(),
                 QStringLiteral("Текущая тема:"));
        QCOMPARE(CodeProgressForm->findChild<QLabel*>("Label2")->text(), QStringLiteral("Всего:"));
        QCOMPARE(ProgressForm->objectName(), QStringLiteral("ProgressForm"));
        QCOMPARE(ProgressForm->windowTitle(), QStringLiteral("Подготовка вопросов..."));
        QVERIFY(ProgressForm->findChild<QLabel*>("FileLabel"));
        QVERIFY(ProgressForm->findChild<QLabel*>("NumLabel"));
        // The preparation gauge starts counting at 1.
        QCOMPARE(ProgressForm->findChild<QProgressBar*>("Gauge")->minimum(), 1);
        QVERIFY(ProgressForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The preparation window stays on top and has no close button.
        QVERIFY(!ProgressForm->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
};

// Builds the application object and runs every private slot, each data row separately, between
// init and cleanup.
QTEST_MAIN(SettingsFieldsTest)
#include "SettingsFieldsTest.moc"
