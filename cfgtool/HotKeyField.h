// The hot-key field: takes one key, without Shift, Ctrl or Alt, as a virtual-key code.
#pragma once

#include <QLineEdit>
#include <cstdint>

// Shows the key's name ("Нет" for none). A key pressed with modifiers is taken alone; modifier
// keys by themselves, Tab and keys without a virtual-key code are not taken.
class HotKeyField : public QLineEdit {
    Q_OBJECT
public:
    explicit HotKeyField(QWidget* parent = nullptr);

    // A shortcut code as the configuration stores it (virtual-key code, modifier bits above).
    uint16_t hotKey() const { return hotKey_; }
    void setHotKey(uint16_t code);

signals:
    void hotKeyChanged(uint16_t code);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    uint16_t hotKey_ = 0;
};
