#include "station/Unit5.h"

TBootForm* BootForm = nullptr;

TBootForm::TBootForm(QWidget* parent) : QDialog(parent) {
    setObjectName("BootForm");
    setWindowTitle(QStringLiteral("Завершение работы"));
}
