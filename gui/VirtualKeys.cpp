/*
 * Maps between Windows virtual-key codes and Qt keys. Letters and digits share their codes. Keypad
 * digits and function keys are computed by offset, and the remaining keys come from kKeys.
 * Shortcut codes carry the key in the low byte and modifier bits above it. Conversion to Qt adds
 * KeypadModifier for keypad codes, so vkFromQtKey can recover the keypad code. shortcutMatches
 * compares a key event with a code through both directions.
 */
#include "gui/VirtualKeys.h"

#include <QChar>
#include <QKeyEvent>
#include <utility>

namespace virtualkeys {
namespace {

// Keys outside the ranges that share their codes (letters, digits, function keys).
constexpr std::pair<int, Qt::Key> kKeys[] = {
    {0x08, Qt::Key_Backspace},  {0x09, Qt::Key_Tab},          {0x0C, Qt::Key_Clear},
    {0x0D, Qt::Key_Return},     {0x10, Qt::Key_Shift},        {0x11, Qt::Key_Control},
    {0x12, Qt::Key_Alt},        {0x13, Qt::Key_Pause},        {0x14, Qt::Key_CapsLock},
    {0x1B, Qt::Key_Escape},     {0x20, Qt::Key_Space},        {0x21, Qt::Key_PageUp},
    {0x22, Qt::Key_PageDown},   {0x23, Qt::Key_End},          {0x24, Qt::Key_Home},
    {0x25, Qt::Key_Left},       {0x26, Qt::Key_Up},           {0x27, Qt::Key_Right},
    {0x28, Qt::Key_Down},       {0x29, Qt::Key_Select},       {0x2A, Qt::Key_Printer},
    {0x2B, Qt::Key_Execute},    {0x2C, Qt::Key_Print},        {0x2D, Qt::Key_Insert},
    {0x2E, Qt::Key_Delete},     {0x2F, Qt::Key_Help},         {0x5B, Qt::Key_Meta},
    {0x5D, Qt::Key_Menu},       {0x5F, Qt::Key_Sleep},        {0x90, Qt::Key_NumLock},
    {0x91, Qt::Key_ScrollLock}, {0xBA, Qt::Key_Semicolon},    {0xBB, Qt::Key_Equal},
    {0xBC, Qt::Key_Comma},      {0xBD, Qt::Key_Minus},        {0xBE, Qt::Key_Period},
    {0xBF, Qt::Key_Slash},      {0xC0, Qt::Key_QuoteLeft},    {0xDB, Qt::Key_BracketLeft},
    {0xDC, Qt::Key_Backslash},  {0xDD, Qt::Key_BracketRight}, {0xDE, Qt::Key_Apostrophe},
    {0x6A, Qt::Key_Asterisk},   {0x6B, Qt::Key_Plus},         {0x6D, Qt::Key_Minus},
    {0x6E, Qt::Key_Period},     {0x6F, Qt::Key_Slash},
};

// The letters of the Russian layout by the keys they lie on: with that layout on, Windows
// still gives the key's own code, so a letter chosen as the question-table key keeps working.
// One row of the keyboard per line.
// clang-format off
constexpr std::pair<char16_t, int> kRussianLetters[] = {
    {u'Ё', 0xC0},
    {u'Й', 'Q'}, {u'Ц', 'W'}, {u'У', 'E'}, {u'К', 'R'}, {u'Е', 'T'}, {u'Н', 'Y'}, {u'Г', 'U'},
        {u'Ш', 'I'}, {u'Щ', 'O'}, {u'З', 'P'}, {u'Х', 0xDB}, {u'Ъ', 0xDD},
    {u'Ф', 'A'}, {u'Ы', 'S'}, {u'В', 'D'}, {u'А', 'F'}, {u'П', 'G'}, {u'Р', 'H'}, {u'О', 'J'},
        {u'Л', 'K'}, {u'Д', 'L'}, {u'Ж', 0xBA}, {u'Э', 0xDE},
    {u'Я', 'Z'}, {u'Ч', 'X'}, {u'С', 'C'}, {u'М', 'V'}, {u'И', 'B'}, {u'Т', 'N'}, {u'Ь', 'M'},
        {u'Б', 0xBC}, {u'Ю', 0xBE},
};
// clang-format on

constexpr int kNumpad0 = 0x60;
// Function keys F1 through F24 have consecutive codes from here.
constexpr int kF1 = 0x70;
constexpr int kFunctionKeys = 24;

// The keypad range 0x60–0x6F, without 0x6C.
bool isKeypadVk(int vk) {
    return vk >= kNumpad0 && vk <= 0x6F && vk != 0x6C;
}

} // namespace

Qt::Key qtKeyFromVk(int vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return Qt::Key(vk);
    // Keypad digits map to plain digit keys; the keypad is told apart by the modifier that
    // shortcutToQt adds. For example, 0x65 gives Key_5.
    if (vk >= kNumpad0 && vk <= kNumpad0 + 9)
        return Qt::Key(Qt::Key_0 + vk - kNumpad0);
    // For example, 0x73 gives Key_F1 + 3, which is F4.
    if (vk >= kF1 && vk < kF1 + kFunctionKeys)
        return Qt::Key(Qt::Key_F1 + vk - kF1);
    for (const auto& [code, key] : kKeys)
        if (code == vk)
            return key;
    return Qt::Key_unknown;
}

// Checks run in order: digits, letters, function keys, Enter and Backtab, Russian letters, then
// kKeys.
int vkFromQtKey(int qtKey, bool keypad) {
    // With keypad set, Key_5 gives 0x60 + 5 = 0x65; without it, '5'.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? kNumpad0 + qtKey - Qt::Key_0 : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
        return kF1 + qtKey - Qt::Key_F1;
    if (qtKey == Qt::Key_Enter)
        return 0x0D;
    if (qtKey == Qt::Key_Backtab)
        return 0x09;
    // Lowercase Cyrillic is raised first, so both ф and Ф give 'A'.
    const char32_t letter = QChar::toUpper(char32_t(qtKey));
    for (const auto& [russian, code] : kRussianLetters)
        if (letter == russian)
            return code;
    // Keypad operators have codes of their own; the main keyboard's come first otherwise.
    for (const auto& [code, key] : kKeys)
        if (key == qtKey && isKeypadVk(code) == keypad)
            return code;
    // Falls back to any code for the key. Key_Asterisk exists only as a keypad code, so it gives
    // 0x6A even without the keypad flag.
    for (const auto& [code, key] : kKeys)
        if (key == qtKey)
            return code;
    return 0;
}

QKeyCombination shortcutToQt(uint16_t shortcut) {
    // For example, 0x4041 holds 'A' with kCtrl, which is Ctrl+A, and 0x0241 holds the same key and
    // modifier in the hot-key control's form.
    const int vk = shortcut & 0xFF;
    Qt::KeyboardModifiers modifiers;
    if (shortcut & (kShift | 0x100))
        modifiers |= Qt::ShiftModifier;
    if (shortcut & (kCtrl | 0x200))
        modifiers |= Qt::ControlModifier;
    if (shortcut & (kAlt | 0x400))
        modifiers |= Qt::AltModifier;
    if (isKeypadVk(vk))
        modifiers |= Qt::KeypadModifier;
    return QKeyCombination(modifiers, qtKeyFromVk(vk));
}

uint16_t shortcutFromQt(QKeyCombination combination) {
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // Keypad keys are kept by their distinct codes, since no bit stores the keypad.
    const int vk = vkFromQtKey(combination.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (vk == 0)
        return 0;
    // Every code in the tables fits the low byte, so the modifier bits never overlap the key.
    uint16_t shortcut = uint16_t(vk);
    if (modifiers.testFlag(Qt::ShiftModifier))
        shortcut |= kShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        shortcut |= kCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        shortcut |= kAlt;
    return shortcut;
}

bool shortcutMatches(uint16_t shortcut, const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    const int vk = vkFromQtKey(event.key(), held.testFlag(Qt::KeypadModifier));
    if (vk == 0 || vk != (shortcut & 0xFF))
        return false;
    // Going through shortcutToQt makes the hot-key control's 0x100/0x200/0x400 bits count too.
    const Qt::KeyboardModifiers wanted =
        shortcutToQt(shortcut).keyboardModifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // A bare F1 code matches Shift+F1 as well.
    if (wanted == Qt::NoModifier)
        return true;
    // Exact comparison means 0x2070 (Shift+F1) fails when Ctrl is also held.
    return (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == wanted;
}

} // namespace virtualkeys
