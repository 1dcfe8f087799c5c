#include "Unit1.h"

TTrenForm* TrenForm = nullptr;

TTrenForm::TTrenForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TrenForm");
    setWindowTitle(QStringLiteral("Тренинг"));
}

void TTrenForm::SetCloseBox(bool present) {
    setWindowFlag(Qt::WindowCloseButtonHint, present);
}
