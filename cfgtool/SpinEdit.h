// A spin field that pulls every value into its range, a typed one when the field is left.
#pragma once

#include <QSpinBox>

// Any integer may be typed; the value becomes the nearest one in range when the field loses
// the focus or its text is interpreted. Text that is not an integer reads as the minimum.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // Every change of the text, typed or set, even one that leaves the value as it was.
    void editTextChanged(const QString& text);

protected:
    int valueFromText(const QString& text) const override;

private:
    int pulledIntoRange(const QString& text) const;
};
