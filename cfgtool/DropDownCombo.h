// An editable drop-down list that reports each drop-down before the list opens and each entry
// chosen from it.
#pragma once

#include "gui/DropDownComboBox.h"

// Typed text stays as typed: it is neither completed from the list nor added to it. chosen()
// reports an entry chosen from the list with the mouse or the keys, not a typed text that happens
// to equal an entry.
class DropDownCombo : public DropDownComboBox {
    Q_OBJECT
public:
    explicit DropDownCombo(QWidget* parent = nullptr);

    // Replaces the entries and keeps the text of the box.
    void replaceItems(const QStringList& items);

signals:
    void chosen(int index);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Qt takes finished typing that equals an entry for a choice of it.
    bool finishingEdit_ = false;
};
