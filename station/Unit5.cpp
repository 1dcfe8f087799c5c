/*
 * Shows a shutdown dialog that offers five ways to end the station, a list of configuration names
 * and a password field. Each radio button's id in the button group is its index, which
 * SelectedChoice casts to Choice. Picking a name from the list checks the restart-with-theme
 * choice. OK accepts at once except for a normal restart, which needs the password. The typed text
 * stays in PwdEdit for the whole run, where the ticket dialog reads it to unlock its examinee row.
 */
#include "station/Unit5.h"

#include "core/ConfigUnit.h"
#include "gui/TextConvert.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TBootForm* BootForm = nullptr;

namespace {

// The order must follow Choice, because a button's index becomes its id and SelectedChoice casts
// that id.
const char* const kChoiceTexts[] = {
    "Просто закрыть программу",
    "Перезагрузиться как обычная Windows",
    "Перезагрузиться как программа экзамена",
    "Перезапустить с темой:",
    "Выключить компьютер",
};

} // namespace

TBootForm::TBootForm(QWidget* parent) : QDialog(parent) {
    CreateControls();
}

void TBootForm::CreateControls() {
    setObjectName("BootForm");
    setWindowTitle(QStringLiteral("Завершение работы"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    RadioGroup1 = new QGroupBox(QStringLiteral("Выберите способ завершения работы:"), this);
    RadioGroup1->setObjectName("RadioGroup1");
    choices_ = new QButtonGroup(this);
    auto* grid = new QGridLayout(RadioGroup1);
    // Five buttons, one per text and per Choice value, with ids 0 to 4.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(kChoiceTexts[i]), RadioGroup1);
        button->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        choices_->addButton(button, i);
        grid->addWidget(button, i, 0);
    }
    // One button is checked from the start, so checkedId is always one of the ids.
    choices_->button(0)->setChecked(true);

    ThemeEdit = new QComboBox(RadioGroup1);
    ThemeEdit->setObjectName("ThemeEdit");
    ThemeEdit->setMinimumContentsLength(16);
    ThemeEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Row 3, column 1 puts the list beside the fourth button, the one it belongs to.
    grid->addWidget(ThemeEdit, 3, 1);
    // activated fires only on a user's pick, not on the setCurrentIndex in FormShow, so showing
    // the dialog leaves the checked choice alone.
    connect(ThemeEdit, &QComboBox::activated, this, [this] { ThemeEditClick(); });

    PwdLabel = new QLabel(QStringLiteral("Пароль:"), this);
    PwdLabel->setObjectName("PwdLabel");
    PwdEdit = new QLineEdit(this);
    PwdEdit->setObjectName("PwdEdit");
    PwdEdit->setEchoMode(QLineEdit::Password);
    PwdEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    PwdLabel->setBuddy(PwdEdit);

    BitBtn1 = new QPushButton(QStringLiteral("Угу"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName("BitBtn2");
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* password = new QHBoxLayout;
    password->addWidget(PwdLabel);
    password->addWidget(PwdEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(password);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TBootForm::Choice TBootForm::SelectedChoice() const {
    return static_cast<Choice>(choices_->checkedId());
}

QString TBootForm::ChosenConfig() const {
    return ThemeEdit->currentIndex() < 0 ? QString() : ThemeEdit->currentText();
}

QString TBootForm::PasswordText() const {
    return PwdEdit->text();
}

void TBootForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// The configuration names are read anew at every showing; the choice and the password stay.
void TBootForm::FormShow() {
    ThemeEdit->clear();
    try {
        for (const std::string& name : listConfigs())
            ThemeEdit->addItem(fromCp1251(name));
    } catch (const ConfigError&) {
        // A list that cannot be read stays empty, like a missing key.
    }
    // No name starts chosen, so ChosenConfig stays empty until the user picks one.
    ThemeEdit->setCurrentIndex(-1);
    // Focus moves to the password field only at the first showing; later showings keep it where it
    // was.
    if (!shownBefore_) {
        shownBefore_ = true;
        PwdEdit->setFocus();
    }
}

void TBootForm::ThemeEditClick() {
    choices_->button(static_cast<int>(Choice::RestartWithConfig))->setChecked(true);
}

// Leaving the exam shell needs the password; without it nothing happens and nothing is said.
void TBootForm::BitBtn1Click() {
    // Only a normal restart is gated; closing, restarting as the exam, restarting with a theme and
    // switching off accept without a password.
    if (SelectedChoice() == Choice::RestartNormal && !PasswordMatches(toCp1251(PwdEdit->text())))
        return;
    accept();
}
