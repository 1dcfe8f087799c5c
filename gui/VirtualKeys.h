// Windows virtual-key codes and shortcut codes (key plus modifier bits) to Qt keys and back.
#pragma once

#include <QKeyCombination>
#include <cstdint>

class QKeyEvent;

namespace virtualkeys {

// Modifier bits in the upper byte of a shortcut code, as the hot-key field stores them.
constexpr uint16_t kShift = 0x2000;
constexpr uint16_t kCtrl = 0x4000;
constexpr uint16_t kAlt = 0x8000;

// The Qt key of a virtual-key code; Qt::Key_unknown when there is none.
Qt::Key qtKeyFromVk(int vk);
// The virtual-key code of a Qt key (keypad keys by their keypad codes); 0 when there is none.
int vkFromQtKey(int qtKey, bool keypad = false);

// A shortcut code as a Qt key combination. The modifier bits of a hot-key control's own form
// (0x100 Shift, 0x200 Ctrl, 0x400 Alt) are understood as well.
QKeyCombination shortcutToQt(uint16_t shortcut);
// The shortcut code of a key combination; 0 when the key has no virtual-key code.
uint16_t shortcutFromQt(QKeyCombination combination);

// Whether a key press is the shortcut. A code without modifier bits names the key alone and
// matches it whatever modifiers are held; a code with modifiers needs exactly those.
bool shortcutMatches(uint16_t shortcut, const QKeyEvent& event);

} // namespace virtualkeys
