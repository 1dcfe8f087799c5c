#include "cfgtool/DropDownCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

DropDownCombo::DropDownCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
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
    finishingEdit_ = finishes;
    QComboBox::keyPressEvent(event);
    finishingEdit_ = false;
}

void DropDownCombo::replaceItems(const QStringList& items) {
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    setCurrentIndex(-1);
    setEditText(text);
}

void DropDownCombo::showPopup() {
    emit droppingDown();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    const int margins = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16 +
                        view()->verticalScrollBar()->sizeHint().width();
    view()->setMinimumWidth(std::max(width(), widest + margins));
    QComboBox::showPopup();
}
