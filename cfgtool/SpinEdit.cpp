/*
 * A QSpinBox whose validator lets an out-of-range integer stand as Intermediate while it is typed.
 * fixup and valueFromText both go through pulledIntoRange, which clamps to the range, so leaving
 * the field or interpreting its text snaps the value to the nearer bound. Each text change of the
 * inner line edit is passed on as editTextChanged.
 */
#include "cfgtool/SpinEdit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool looksLikeInteger(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    return integer.match(text).hasMatch();
}

} // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
    setRange(minimum, maximum);
    // Intermediate text left in the field is corrected to the nearest value rather than reverted.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::editTextChanged);
}

int SpinEdit::pulledIntoRange(const QString& text) const {
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return minimum();
    // Example with range 1..10: "25" gives 10, "-3" gives 1 and "abc" gives 1; digits past the
    // 64-bit range make toLongLong fail, which also gives the minimum.
    return static_cast<int>(std::clamp<qlonglong>(number, minimum(), maximum()));
}

// A number out of range may stand while it is typed; anything but digits with a sign is
// refused at the key.
QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const {
    const QString text = input.trimmed();
    // An empty text or a lone sign is the start of a number, so it must not be refused at the key.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return QValidator::Intermediate;
    if (!looksLikeInteger(text))
        return QValidator::Invalid;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // A value outside the range, or digits that overflow toLongLong, stay Intermediate for fixup
    // to pull in.
    return ok && number >= minimum() && number <= maximum() ? QValidator::Acceptable
                                                            : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const {
    input = QString::number(pulledIntoRange(input));
}

int SpinEdit::valueFromText(const QString& text) const {
    return pulledIntoRange(text);
}
