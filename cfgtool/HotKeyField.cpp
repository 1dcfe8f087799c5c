/*
 * A read-only line edit that records one key press as a hot-key code and shows its name.
 * keyPressEvent turns the key into a virtual-key code through virtualkeys, retrying with the
 * unshifted US key when Shift made the first lookup fail. setHotKey stores the code, shows it
 * through keyName and emits hotKeyChanged only on a change. event claims shortcut overrides so
 * that keys with modifiers reach keyPressEvent instead of triggering shortcuts.
 */
#include "cfgtool/HotKeyField.h"

#include "gui/VirtualKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// With Shift held the key reports the shifted character of the US layout; the key alone is
// the unshifted one.
int unshifted(int key) {
    // Searched in order; a key not in the table comes back unchanged, so Key_Exclam gives Key_1
    // and Key_A stays Key_A.
    static constexpr std::pair<int, int> kShifted[] = {
        {Qt::Key_Exclam, Qt::Key_1},
        {Qt::Key_At, Qt::Key_2},
        {Qt::Key_NumberSign, Qt::Key_3},
        {Qt::Key_Dollar, Qt::Key_4},
        {Qt::Key_Percent, Qt::Key_5},
        {Qt::Key_AsciiCircum, Qt::Key_6},
        {Qt::Key_Ampersand, Qt::Key_7},
        {Qt::Key_Asterisk, Qt::Key_8},
        {Qt::Key_ParenLeft, Qt::Key_9},
        {Qt::Key_ParenRight, Qt::Key_0},
        {Qt::Key_Underscore, Qt::Key_Minus},
        {Qt::Key_Plus, Qt::Key_Equal},
        {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
        {Qt::Key_BraceRight, Qt::Key_BracketRight},
        {Qt::Key_Colon, Qt::Key_Semicolon},
        {Qt::Key_QuoteDbl, Qt::Key_Apostrophe},
        {Qt::Key_Less, Qt::Key_Comma},
        {Qt::Key_Greater, Qt::Key_Period},
        {Qt::Key_Question, Qt::Key_Slash},
        {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft},
        {Qt::Key_Bar, Qt::Key_Backslash},
    };
    for (const auto& [shifted, plain] : kShifted)
        if (shifted == key)
            return plain;
    return key;
}

// A modifier pressed alone sets no hot key; the field waits for the key held with it.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

QString keyName(uint16_t code) {
    // Code 0 means no hot key and shows a fixed word. A code Qt has no key for shows its low byte,
    // for example 0x1FF shows 255.
    if (code == 0)
        return QStringLiteral("Нет");
    const QKeyCombination combination = virtualkeys::shortcutToQt(code);
    if (combination.key() == Qt::Key_unknown)
        return QStringLiteral("Код %1").arg(code & 0xFF);
    return QKeySequence(combination).toString(QKeySequence::NativeText);
}

} // namespace

HotKeyField::HotKeyField(QWidget* parent) : QLineEdit(parent) {
    // Nothing but a key press changes the text: no pasting, dropping or typing into it.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    // Shows the name of the starting hotKey_ value.
    setText(keyName(hotKey_));
}

void HotKeyField::setHotKey(uint16_t code) {
    // The text is refreshed every time, but the signal fires only when the code changes, so
    // setting the same code again emits nothing.
    const bool changed = code != hotKey_;
    hotKey_ = code;
    setText(keyName(code));
    if (changed)
        emit hotKeyChanged(code);
}

// Every key with a modifier comes here rather than to a shortcut or a label's accelerator;
// Esc still reaches the window.
bool HotKeyField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Tab, Backtab and Esc are left to the window so that focus moves and dialogs close as
        // usual; every other key is claimed here.
        if (key->key() != Qt::Key_Escape && key->key() != Qt::Key_Tab &&
            key->key() != Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void HotKeyField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Ignored so the parent handles them; otherwise Tab would be recorded as the hot key.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Accepted even when no code results, so the key does not reach the parent.
    event->accept();
    if (isModifierKey(key))
        return;
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    int vk = virtualkeys::vkFromQtKey(key, keypad);
    // Shift+1 arrives as Key_Exclam; when that has no virtual key, the lookup is repeated with
    // Key_1.
    if (vk == 0 && event->modifiers().testFlag(Qt::ShiftModifier))
        vk = virtualkeys::vkFromQtKey(unshifted(key), keypad);
    if (vk != 0)
        setHotKey(static_cast<uint16_t>(vk));
}

void HotKeyField::keyReleaseEvent(QKeyEvent* event) {
    // Releases are accepted too, so the parent sees neither half of a recorded key.
    event->accept();
}

void HotKeyField::inputMethodEvent(QInputMethodEvent* event) {
    // Ignored so that no composed text reaches the field.
    event->ignore();
}
