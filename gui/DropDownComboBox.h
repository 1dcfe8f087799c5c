// A drop-down list that says when it is about to drop down, so its entries can be read first.
#pragma once

#include <QComboBox>

class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Emits droppingDown() before the list opens, by mouse or by key.
    void showPopup() override {
        emit droppingDown();
        QComboBox::showPopup();
    }

signals:
    void droppingDown();
};
