// Virtual-key and shortcut codes of the question-table key, to Qt keys and back.
#include "TrenFormTestHarness.h"

#include "gui/VirtualKeys.h"

#include <QKeyEvent>

using namespace virtualkeys;
using namespace Qt::StringLiterals;

// Checks the two-way mapping between numeric key codes and Qt keys, the shortcut codes built from
// a key code and modifier bits, and the matching of a shortcut against a key event.
class TrenFormVirtualKeysTest : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<int>("vk");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("F1") << 112 << int(Qt::Key_F1) << false;
        QTest::newRow("F24") << 0x87 << int(Qt::Key_F24) << false;
        QTest::newRow("A") << 0x41 << int(Qt::Key_A) << false;
        QTest::newRow("digit 0") << 0x30 << int(Qt::Key_0) << false;
        // The keypad flag separates keypad codes from main-keyboard codes that share a Qt key,
        // such as 0x67 against 7 and 0x6D against minus.
        QTest::newRow("keypad 7") << 0x67 << int(Qt::Key_7) << true;
        QTest::newRow("Enter") << 0x0D << int(Qt::Key_Return) << false;
        QTest::newRow("Esc") << 0x1B << int(Qt::Key_Escape) << false;
        QTest::newRow("Left") << 0x25 << int(Qt::Key_Left) << false;
        QTest::newRow("minus") << 0xBD << int(Qt::Key_Minus) << false;
        QTest::newRow("keypad minus") << 0x6D << int(Qt::Key_Minus) << true;
        QTest::newRow("Pause") << 0x13 << int(Qt::Key_Pause) << false;
    }

    void keys() {
        QFETCH(int, vk);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QCOMPARE(int(qtKeyFromVk(vk)), key);
        // Every row must round-trip: code to key, then key back to the same code.
        QCOMPARE(vkFromQtKey(key, keypad), vk);
    }

    void keysWithoutACode() {
        // Key_Enter folds onto the Return code. A key without a code gives 0, an unknown code
        // gives Key_unknown, and shortcutFromQt returns 0 for a key it cannot encode.
        QCOMPARE(vkFromQtKey(Qt::Key_Enter), 0x0D);
        QCOMPARE(vkFromQtKey(Qt::Key_VolumeUp), 0);
        QCOMPARE(qtKeyFromVk(0xFF), Qt::Key_unknown);
        QCOMPARE(shortcutFromQt(QKeyCombination(Qt::Key_VolumeUp)), uint16_t(0));
    }

    // With the Russian layout on, a letter key gives the code of the key it lies on.
    void russianLayoutLetters_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("vk");
        QTest::newRow("Й on Q") << u"Й"_s << 0x51;
        QTest::newRow("А on F") << u"А"_s << 0x46;
        QTest::newRow("я on Z") << u"я"_s << 0x5A;
        QTest::newRow("Х on [") << u"Х"_s << 0xDB;
        QTest::newRow("Ж on ;") << u"Ж"_s << 0xBA;
        QTest::newRow("Ю on .") << u"Ю"_s << 0xBE;
        QTest::newRow("ё on `") << u"ё"_s << 0xC0;
    }

    void russianLayoutLetters() {
        QFETCH(QString, letter);
        QFETCH(int, vk);
        QCOMPARE(vkFromQtKey(int(letter.at(0).unicode())), vk);
        // The event carries the upper-case letter's Unicode value as its key and the letter as its
        // text. It must still match the physical key's code.
        const QKeyEvent press(QEvent::KeyPress, int(letter.toUpper().at(0).unicode()),
                              Qt::NoModifier, letter);
        QVERIFY(shortcutMatches(uint16_t(vk), press));
    }

    void shortcutCodes() {
        QCOMPARE(shortcutToQt(112), QKeyCombination(Qt::Key_F1));
        QCOMPARE(shortcutToQt(kShift | 112), QKeyCombination(Qt::ShiftModifier, Qt::Key_F1));
        // A raw bit of 0x0200 over the key code decodes as Ctrl.
        QCOMPARE(shortcutToQt(0x0200 | 0x41), QKeyCombination(Qt::ControlModifier, Qt::Key_A));
        // The keypad code 0x61 decodes to Key_1 with KeypadModifier and encodes back the same way.
        QCOMPARE(shortcutToQt(0x61), QKeyCombination(Qt::KeypadModifier, Qt::Key_1));
        QCOMPARE(shortcutFromQt(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F5)),
                 uint16_t(kCtrl | kAlt | 0x74));
        QCOMPARE(shortcutFromQt(QKeyCombination(Qt::KeypadModifier, Qt::Key_1)), uint16_t(0x61));
    }

    void matching_data() {
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("matches");
        QTest::newRow("F1") << 112 << int(Qt::Key_F1) << 0 << true;
        // A shortcut without Shift still matches when Shift is held.
        QTest::newRow("F1 with Shift held")
            << 112 << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true;
        QTest::newRow("another key") << 112 << int(Qt::Key_F2) << 0 << false;
        QTest::newRow("Shift+F1 without Shift")
            << int(kShift | 112) << int(Qt::Key_F1) << 0 << false;
        QTest::newRow("Shift+F1") << int(kShift | 112) << int(Qt::Key_F1) << int(Qt::ShiftModifier)
                                  << true;
        // A shortcut with Shift needs exactly its own modifiers, so an extra Ctrl fails the match.
        QTest::newRow("Shift+F1 with Ctrl too")
            << int(kShift | 112) << int(Qt::Key_F1) << int(Qt::ShiftModifier | Qt::ControlModifier)
            << false;
        QTest::newRow("keypad 1") << 0x61 << int(Qt::Key_1) << int(Qt::KeypadModifier) << true;
        // A keypad shortcut requires the keypad modifier on the event.
        QTest::newRow("keypad 1, main 1") << 0x61 << int(Qt::Key_1) << 0 << false;
    }

    void matching() {
        QFETCH(int, shortcut);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        // QTEST fetches the "matches" column and compares it with the result.
        QTEST(shortcutMatches(uint16_t(shortcut), event), "matches");
    }
};

// Runs this test class through QTest::qExec, which returns nonzero when any test fails.
int runTrenFormVirtualKeysTests(int argc, char** argv) {
    TrenFormVirtualKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrenFormVirtualKeysTest.moc"
