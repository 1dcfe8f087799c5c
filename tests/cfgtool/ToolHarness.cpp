/*
 * Implements the test harness that drives the configuration tool's windows. The constructor
 * installs a temporary registry and fake dialogs, program starts and document opener, and resets
 * the global Config and ConfigName. Only then should start() create the windows. The static
 * helpers act on controls through Qt Test key and mouse events. The configuration helpers convert
 * Unicode names to Windows-1251 through cp() before they reach the registry code.
 */
#include "ToolHarness.h"

#include "base/Win1251.h"
#include "cfgtool/ToolWindows.h"
#include "cfgtool/Unit1.h"
#include "gui/Localization.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>

std::string cp(const QString& text) {
    return win1251::fromUtf16(text.toStdU16String());
}

QString unicode(const std::string& text) {
    return QString::fromStdU16String(win1251::toUtf16(text));
}

ToolHarness::ToolHarness()
    : registry_(std::make_unique<TempRegistry>()), dialogs_(std::make_unique<FakeDialogs>()),
      starter_(std::make_unique<FakeProgramStart>()),
      opener_(std::make_unique<FakeDocumentOpener>()) {
    // The fonts and language the program sets up in main().
    static const bool localized = setUpFontsAndLanguage(*qApp);
    Q_UNUSED(localized);
    // Config and ConfigName are globals, so each harness begins from a default record named
    // "MashTest".
    Config = TConfig{};
    ConfigName = "MashTest";
}

ToolHarness::~ToolHarness() {
    // Windows are destroyed first, while the fakes and registry still exist; the fakes then go in
    // the reverse of their construction order.
    finish();
    opener_.reset();
    starter_.reset();
    dialogs_.reset();
    registry_.reset();
    Config = TConfig{};
    ConfigName = "MashTest";
}

void ToolHarness::start(const QStringList& arguments) {
    CreateToolWindows(arguments);
    created_ = true;
    Form1->show();
    QApplication::setActiveWindow(Form1);
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void ToolHarness::finish() {
    // Calling finish() without start(), or twice, does nothing.
    if (!created_)
        return;
    DestroyToolWindows();
    created_ = false;
}

bool ToolHarness::running() const {
    // A null Form1 counts as not running.
    return Form1 && Form1->isVisible();
}

QWidget* ToolHarness::window() const {
    return Form1;
}

QString ToolHarness::saveButtonText() const {
    return control<QPushButton>("BitBtn4")->text();
}

void ToolHarness::retype(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    // Ctrl+A selects the whole text so one Backspace clears it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    type(field, text);
}

// QTest::keyClicks() takes Latin-1 only; each character goes as the key press of a keyboard
// that has it.
void ToolHarness::type(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        // The key code is the upper-case character's code, so 'a' becomes Qt::Key_A (0x41), while
        // the event's text still carries the character itself.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, field, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, field, key, QString(c), Qt::NoModifier);
    }
}

void ToolHarness::leave(QWidget* field) {
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
}

void ToolHarness::click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void ToolHarness::choose(QComboBox* combo, const QString& text) {
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // A missing entry fails the test with its text as the message; QVERIFY only returns from this
    // function, not from the caller.
    const int index = combo->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text));
    // The click lands on the centre of the entry's rectangle in viewport coordinates.
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QVERIFY(!item.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
}

void ToolHarness::store(const QString& name, const TConfig& config) {
    saveConfigAs(cp(name), config);
}

TConfig ToolHarness::stored(const QString& name) {
    // LoadConfig reads the configuration named by the global ConfigName, so the name is swapped
    // and restored, e.g. "MashTest" to the Windows-1251 bytes of "Депо" and back.
    const std::string active = ConfigName;
    ConfigName = cp(name);
    TConfig config;
    LoadConfig(config);
    ConfigName = active;
    return config;
}

bool ToolHarness::exists(const QString& name) {
    return configExists(cp(name));
}

TConfig ToolHarness::sample() {
    TConfig config;
    config.QPath = cp("/srv/exam/Вопросы/");
    config.Starts = std::string("\x05\x98\x0d", 3);
    config.Special = cp("Ж");
    config.MaxInvalid = 4;
    config.MaxForValid = 2;
    config.AnsTime = 30;
    config.QTableKey = 113;
    config.DBAlias = cp("/srv/exam/депо.sqlite");
    config.MashTable = cp("Машинисты");
    config.ResTable = cp("Итоги");
    config.Password.clear();
    return config;
}
