// Switching, creating, copying and deleting configurations through the name box and "Удалить",
// each ending in a recorded restart of the tool.
#include "ToolHarness.h"

#include "cfgtool/HotKeyField.h"
#include "cfgtool/ToolWindows.h"
#include "cfgtool/Unit1.h"
#include "gui/TextConvert.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using Answer = Dialogs::Answer;

namespace {

QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The three configurations "Альфа", "Бета" and "Гамма", each with its own MaxInvalid.
void storeThree() {
    int maxInvalid = 4;
    for (const QString name : {"Альфа", "Бета", "Гамма"}) {
        TConfig config = ToolHarness::sample();
        config.MaxInvalid = maxInvalid++;
        ToolHarness::store(name, config);
    }
}

} // namespace

class ConfigurationsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ToolHarness> tool;

    QComboBox* names() { return tool->control<QComboBox>("CfgNameCombo"); }
    QSpinBox* maxInvalid() { return tool->control<QSpinBox>("SpinEdit1"); }
    QPushButton* deleteButton() { return tool->control<QPushButton>("Button1"); }

    // The one restart recorded: the tool's own file, the name whole, the current directory.
    void verifyRestartedOn(const QString& name) {
        QVERIFY(!tool->running());
        QCOMPARE(tool->starter().calls.size(), size_t(1));
        const FakeProgramStart::Call& start = tool->starter().calls.front();
        QCOMPARE(start.program, toCp1251(QCoreApplication::applicationFilePath()));
        QCOMPARE(start.arguments, std::vector<std::string>{toCp1251(name)});
    }

    // Types a name into the name box and leaves it for the next control.
    void typeName(const QString& name) {
        ToolHarness::retype(names(), name);
        ToolHarness::leave(names());
    }

private slots:
    void init() { tool = std::make_unique<ToolHarness>(); }
    void cleanup() { tool.reset(); }

    void listsConfigurationsInRegistryOrder() {
        storeThree();
        tool->start({"Бета"});
        QCOMPARE(entries(names()), (QStringList{"Альфа", "Бета", "Гамма"}));
        QCOMPARE(names()->currentText(), QStringLiteral("Бета"));
        QCOMPARE(maxInvalid()->value(), 5);
    }

    // While modified, choosing a configuration asks "Сохранить изменения?": Yes saves and
    // restarts, No restarts without saving, Cancel stays with the chosen name in the box.
    void switchingAsksToSaveChanges_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Да") << int(Answer::Yes);
        QTest::newRow("Нет") << int(Answer::No);
        QTest::newRow("Отмена") << int(Answer::Cancel);
    }
    void switchingAsksToSaveChanges() {
        QFETCH(int, answer);
        storeThree();
        tool->start({"Альфа"});
        ToolHarness::retype(maxInvalid(), "9");
        tool->dialogs().expectConfirm(Answer(answer));
        ToolHarness::choose(names(), "Гамма");

        QCOMPARE(tool->dialogs().shown().first().text, QStringLiteral("Сохранить изменения?"));
        QCOMPARE(ToolHarness::stored("Альфа").MaxInvalid, answer == int(Answer::Yes) ? 9 : 4);
        if (answer == int(Answer::Cancel)) {
            QVERIFY(tool->running());
            QVERIFY(tool->starter().calls.empty());
            QCOMPARE(names()->currentText(), QStringLiteral("Гамма"));
            // The active configuration is still the one that is saved.
            ToolHarness::click(tool->control<QPushButton>("BitBtn4"));
            QCOMPARE(ToolHarness::stored("Альфа").MaxInvalid, 9);
            QCOMPARE(ToolHarness::stored("Гамма").MaxInvalid, 6);
        } else {
            verifyRestartedOn("Гамма");
            QCOMPARE(ToolHarness::stored("Гамма").MaxInvalid, 6);
        }
    }

    // A changed hot key alone is no edit to ask about; choosing the active configuration
    // restarts on it; with the keys as with the mouse.
    void switchingWithoutChangesAsksNothing_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("other by mouse") << "Гамма" << false;
        QTest::newRow("other by keys") << "Гамма" << true;
        QTest::newRow("active") << "Бета" << false;
    }
    void switchingWithoutChangesAsksNothing() {
        QFETCH(QString, target);
        QFETCH(bool, byKeys);
        storeThree();
        tool->start({"Бета"});
        HotKeyField* hotKey = tool->control<HotKeyField>("HotKey1");
        QTest::keyClick(hotKey, Qt::Key_F7);
        QCOMPARE(hotKey->hotKey(), uint16_t(118));
        if (byKeys)
            QTest::keyClick(names(), Qt::Key_Down);
        else
            ToolHarness::choose(names(), target);

        verifyRestartedOn(target);
        QVERIFY(tool->dialogs().shown().isEmpty());
        QCOMPARE(ToolHarness::stored("Бета").QTableKey, uint16_t(113));
    }

    // Leaving the box with a new name: create, then copy the window's fields (edited or not,
    // with the loaded Starts) under the new name, and restart on it.
    void creatingWithCopy() {
        storeThree();
        tool->start({"Бета"});
        ToolHarness::retype(maxInvalid(), "12");
        ToolHarness::retype(tool->control<QLineEdit>("PassEdit"), "тайна");
        tool->dialogs().expectConfirm(Answer::Yes);
        tool->dialogs().expectConfirm(Answer::Yes);
        typeName("Новая смена");

        QCOMPARE(tool->dialogs().shown().at(0).text,
                 QStringLiteral("Конфигурация не существует - создать?"));
        QCOMPARE(tool->dialogs().shown().at(1).text,
                 QStringLiteral("Копировать информацию из текущей конфигурации?"));
        verifyRestartedOn("Новая смена");
        QCOMPARE(unicode(ConfigName), QStringLiteral("Новая смена"));
        const TConfig copied = ToolHarness::stored("Новая смена");
        const TConfig sample = ToolHarness::sample();
        QCOMPARE(copied.MaxInvalid, 12);
        QCOMPARE(copied.Starts, sample.Starts);
        QCOMPARE(copied.QPath, sample.QPath);
        QCOMPARE(copied.DBAlias, sample.DBAlias);
        QVERIFY(!copied.Password.empty() && copied.Password != cp("тайна"));
        // The configuration it was copied from keeps what it had.
        QCOMPARE(ToolHarness::stored("Бета").MaxInvalid, 5);
        QVERIFY(ToolHarness::stored("Бета").Password.empty());
    }

    // No or Cancel to copying creates nothing here: the restarted tool creates the key.
    void creatingWithoutCopy_data() {
        QTest::addColumn<int>("copyAnswer");
        QTest::newRow("Нет") << int(Answer::No);
        QTest::newRow("Отмена") << int(Answer::Cancel);
    }
    void creatingWithoutCopy() {
        QFETCH(int, copyAnswer);
        storeThree();
        tool->start({"Бета"});
        ToolHarness::retype(maxInvalid(), "12");
        tool->dialogs().expectConfirm(Answer::Yes);
        tool->dialogs().expectConfirm(Answer(copyAnswer));
        typeName("Новая");

        verifyRestartedOn("Новая");
        QVERIFY(!ToolHarness::exists("Новая"));
        QCOMPARE(unicode(ConfigName), QStringLiteral("Бета"));
        QCOMPARE(ToolHarness::stored("Бета").MaxInvalid, 5);
    }

    // Anything but Yes to creating: the typed name stays, the active configuration stays,
    // and "Сохранить" saves under the active name.
    void creatingRefused_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Нет") << int(Answer::No);
        QTest::newRow("Отмена") << int(Answer::Cancel);
    }
    void creatingRefused() {
        QFETCH(int, answer);
        storeThree();
        tool->start({"Бета"});
        ToolHarness::retype(maxInvalid(), "12");
        tool->dialogs().expectConfirm(Answer(answer));
        typeName("Новая");

        QVERIFY(tool->running());
        QVERIFY(tool->starter().calls.empty());
        QCOMPARE(names()->currentText(), QStringLiteral("Новая"));
        QVERIFY(!ToolHarness::exists("Новая"));
        // Pressing the button leaves the box once more, and the question comes again.
        tool->dialogs().expectConfirm(Answer::No);
        names()->setFocus(Qt::TabFocusReason);
        ToolHarness::click(tool->control<QPushButton>("BitBtn4"));
        QVERIFY(!tool->running());
        QCOMPARE(ToolHarness::stored("Бета").MaxInvalid, 12);
        QVERIFY(!ToolHarness::exists("Новая"));
    }

    // Leaving the box with a configuration's name in any letter case, or with nothing in it,
    // asks nothing.
    void leavingWithExistingNameAsksNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("same") << "Гамма";
        QTest::newRow("other case") << "гАММА";
        QTest::newRow("empty") << "";
    }
    void leavingWithExistingNameAsksNothing() {
        QFETCH(QString, typed);
        storeThree();
        tool->start({"Бета"});
        typeName(typed);
        QVERIFY(tool->running());
        QVERIFY(tool->dialogs().shown().isEmpty());
        QVERIFY(tool->starter().calls.empty());
    }

    // A "\" would put the new configuration inside another one.
    void nameWithBackslashRefused() {
        storeThree();
        tool->start({"Бета"});
        tool->dialogs().expectMessage();
        typeName("Альфа\\Новая");
        QVERIFY(tool->dialogs().messages().value(0).contains("\\"));
        QVERIFY(tool->running());
        QVERIFY(tool->starter().calls.empty());
        registry::Key key;
        QVERIFY(!key.open(std::string(kConfigRootKey) + "\\Альфа\\Новая", false));
    }

    // Yes deletes that configuration's key with its subtree and restarts on the first name
    // left; the other configurations and the key holding them stay.
    void deletingConfirmed_data() {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("typed"); // empty: the active name as shown
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("restartOn");
        QTest::newRow("active") << "Альфа"
                                << ""
                                << "Альфа"
                                << "Бета";
        QTest::newRow("another") << "Альфа"
                                 << "Гамма"
                                 << "Гамма"
                                 << "Альфа";
        QTest::newRow("other letter case") << "Гамма"
                                           << "АЛЬФА"
                                           << "Альфа"
                                           << "Бета";
    }
    void deletingConfirmed() {
        QFETCH(QString, active);
        QFETCH(QString, typed);
        QFETCH(QString, deleted);
        QFETCH(QString, restartOn);
        storeThree();
        tool->start({active});
        if (!typed.isEmpty())
            ToolHarness::retype(names(), typed);
        tool->dialogs().expectConfirm(Answer::Yes);
        QTest::mouseClick(deleteButton(), Qt::LeftButton);

        QCOMPARE(tool->dialogs().shown().first().text, QStringLiteral("Действительно удалить?"));
        QVERIFY(!ToolHarness::exists(deleted));
        QCOMPARE(listConfigs().size(), size_t(2));
        QVERIFY(!entries(names()).contains(deleted, Qt::CaseInsensitive));
        verifyRestartedOn(restartOn);
    }

    void deletingRefused_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Нет") << int(Answer::No);
        QTest::newRow("Отмена") << int(Answer::Cancel);
    }
    void deletingRefused() {
        QFETCH(int, answer);
        storeThree();
        tool->start({"Бета"});
        const std::string before = tool->registryText();
        tool->dialogs().expectConfirm(Answer(answer));
        ToolHarness::click(deleteButton());

        QVERIFY(tool->running());
        QVERIFY(tool->starter().calls.empty());
        QCOMPARE(entries(names()), (QStringList{"Альфа", "Бета", "Гамма"}));
        QCOMPARE(listConfigs().size(), size_t(3));
        QCOMPARE(tool->registryText(), before);
    }

    // Deleting the only configuration ends the program without a restart.
    void deletingLastConfigurationEnds() {
        ToolHarness::store("Единственная", ToolHarness::sample());
        tool->start({"Единственная"});
        tool->dialogs().expectConfirm(Answer::Yes);
        ToolHarness::click(deleteButton());

        QVERIFY(!tool->running());
        QVERIFY(tool->starter().calls.empty());
        QVERIFY(listConfigs().empty());
        registry::Key root;
        QVERIFY(root.open(kConfigRootKey, false));
    }

    // An empty box names no configuration: nothing is asked or deleted.
    void deletingWithEmptyBoxDoesNothing() {
        storeThree();
        tool->start({"бета"});
        QCOMPARE(names()->currentText(), QString());
        ToolHarness::click(deleteButton());

        QVERIFY(tool->running());
        QVERIFY(tool->dialogs().shown().isEmpty());
        QCOMPARE(listConfigs().size(), size_t(3));
    }

    // A name with blanks reaches the restarted tool whole, as one argument.
    void nameWithBlanksSurvivesRestart() {
        tool->start({"Депо Лиски 2"});
        ToolHarness::choose(names(), "Депо Лиски 2");
        verifyRestartedOn("Депо Лиски 2");

        QStringList arguments;
        for (const std::string& argument : tool->starter().calls.front().arguments)
            arguments << fromCp1251(argument);
        tool->finish();
        Config = TConfig{};
        ConfigName = "MashTest";
        tool->start(arguments);
        QCOMPARE(unicode(ConfigName), QStringLiteral("Депо Лиски 2"));
        QCOMPARE(names()->currentText(), QStringLiteral("Депо Лиски 2"));
        QCOMPARE(listConfigs().size(), size_t(1));
    }
};

QTEST_MAIN(ConfigurationsTest)
#include "ConfigurationsTest.moc"
