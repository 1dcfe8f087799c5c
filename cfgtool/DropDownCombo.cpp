/*
 * An editable combo box whose chosen signal fires only for real picks from the list. The focus-out
 * and key-press handlers raise finishingEdit_ around the base handling, during which QComboBox may
 * emit activated for finished typing. The activated handler drops anything emitted while the flag
 * is up.
 */
#include "cfgtool/DropDownCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

DropDownCombo::DropDownCombo(QWidget* parent) : DropDownComboBox(parent) {
    setEditable(true);
    // NoInsert and no completer keep typed text exactly as typed.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    // The box keeps its width whatever its entries; a long text scrolls in it and shows whole
    // in its hint and in the list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(30);
    connect(this, &QComboBox::editTextChanged, this,
            [this](const QString& text) { setToolTip(text); });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!finishingEdit_)
            emit chosen(index);
    });
}

void DropDownCombo::focusOutEvent(QFocusEvent* event) {
    finishingEdit_ = true;
    QComboBox::focusOutEvent(event);
    finishingEdit_ = false;
}

void DropDownCombo::keyPressEvent(QKeyEvent* event) {
    const bool finishes = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Return and Enter finish typing; other keys, including those that move through the list,
    // leave the flag false so their activations pass.
    finishingEdit_ = finishes;
    QComboBox::keyPressEvent(event);
    finishingEdit_ = false;
}

void DropDownCombo::replaceItems(const QStringList& items) {
    const QString text = currentText();
    // Signals are blocked while the list is cleared and refilled; index −1 leaves no entry
    // selected, and the saved text is then put back.
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
}
