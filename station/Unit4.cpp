/*
 * Shows a dialog that asks for a password and closes confirmed only when PasswordMatches accepts
 * the field's Windows-1251 form. Cancel rejects at once.
 */
#include "station/Unit4.h"

#include "core/ConfigUnit.h"
#include "gui/TextConvert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg* PasswordDlg = nullptr;

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("PasswordDlg");
    setWindowTitle(QStringLiteral("Ввод пароля"));
    auto* prompt = new QLabel(QStringLiteral("Введите пароль:"), this);
    prompt->setObjectName("Label1");
    Password = new QLineEdit(this);
    Password->setObjectName("Password");
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    OKBtn = new QPushButton(QStringLiteral("Угу"), this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    // Connected to the override, so the OK button goes through the password check.
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::accept);
    CancelBtn = new QPushButton(QStringLiteral("Выход"), this);
    CancelBtn->setObjectName("CancelBtn");
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(Password);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TPasswordDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Password->setFocus();
}

// A wrong password leaves the dialog open with its text in place, and nothing is reported.
void TPasswordDlg::accept() {
    if (PasswordMatches(toCp1251(Password->text())))
        QDialog::accept();
}
