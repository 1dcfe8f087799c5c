/*
 * Shows a dialog that picks a ticket number and, only when the shutdown dialog's password matches
 * the configured one, an examinee from the personnel table. Each showing resets the choice, draws
 * a random ticket and shows or hides the examinee row by the controls' tag property. The list is
 * read on its first drop-down and read again when the sort order changes. FIOComboChange keeps
 * TabNo and ExamineeName in step with the current entry, and confirm stores the ticket number
 * before accepting.
 */
#include "station/Unit3.h"

#include "base/Win1251.h"
#include "core/ConfigUnit.h"
#include "db/Database.h"
#include "gui/Dialogs.h"
#include "gui/DropDownComboBox.h"
#include "gui/TextConvert.h"
#include "station/StationClock.h"
#include "station/Unit5.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

TForm3* Form3 = nullptr;

namespace {

constexpr int kMinTicket = 1;
constexpr int kMaxTicket = 999;
constexpr int kTicketDigits = 3;     // decimal digits of the largest ticket number
constexpr int kFirstExaminee = 5000; // smaller personnel numbers are not examinees
const char* const kTag = "tag";      // controls with tag 1 form the examinee row

// Keeps the personnel number beside the text so it can become item data and need not be parsed
// back out of the entry.
struct Examinee {
    QString entry;
    int tabNo = 0;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, int tag) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setProperty(kTag, tag);
    return l;
}

} // namespace

// Text that is no whole number gives 1, and a number is clamped: " 1200 " gives 999, "0" and "-5"
// give 1, and "42" stays 42.
int ticketNumberOf(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return kMinTicket;
    return std::clamp(number, kMinTicket, kMaxTicket);
}

// For "A B C (5001)" the "(" is at 6 and the blank found searching back from 5 is at 5, giving "A
// B C". "AB(5001)", with no blank before the "(", gives an empty string.
QString examineeNameOf(const QString& entry) {
    const qsizetype paren = entry.indexOf(QLatin1Char('('));
    if (paren < 0)
        return entry;
    const qsizetype blank = entry.lastIndexOf(QLatin1Char(' '), paren - 1);
    return blank < 0 ? QString() : entry.left(blank);
}

// The controls must exist before FormCreate checks the first sort button; the toggled handler this
// fires finds the list empty and returns.
TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    CreateControls();
    FormCreate();
}

void TForm3::CreateControls() {
    setObjectName("Form3");
    setWindowTitle(QStringLiteral("Выбор билета"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    auto* page = new QWidget(Notebook1);
    Notebook1->addWidget(page);
    Notebook1->addWidget(new QWidget(Notebook1)); // the second page is never shown

    Label2 = label(page, "Label2", QStringLiteral("Билет:"), 0);
    SpinEdit1 = new QSpinBox(page);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setProperty(kTag, 0);
    SpinEdit1->setRange(kMinTicket, kMaxTicket);
    // Listens to the spin box's inner line edit, so every keystroke reaches SpinEdit1Change, not
    // only committed values.
    connect(SpinEdit1->findChild<QLineEdit*>(), &QLineEdit::textChanged, this,
            [this] { SpinEdit1Change(); });

    Label1 = label(page, "Label1", QStringLiteral("ФИО:"), 1);
    FIOCombo = new DropDownComboBox(page);
    FIOCombo->setObjectName("FIOCombo");
    FIOCombo->setProperty(kTag, 1);
    FIOCombo->setMinimumContentsLength(36);
    FIOCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(FIOCombo, &QComboBox::currentIndexChanged, this, [this] { FIOComboChange(); });
    connect(FIOCombo, &DropDownComboBox::droppingDown, this, [this] { FIOComboDropDown(); });

    GroupBox1 = new QGroupBox(QStringLiteral("Сортировка по:"), page);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setProperty(kTag, 1);
    RadioBtn1 = new QRadioButton(QStringLiteral("Фамилии"), GroupBox1);
    RadioBtn1->setObjectName("RadioBtn1");
    RadioBtn2 = new QRadioButton(QStringLiteral("Таб. номеру"), GroupBox1);
    RadioBtn2->setObjectName("RadioBtn2");
    // Both buttons share one handler, and only the one turning checked reloads, so a switch of
    // order reloads once.
    for (QRadioButton* button : {RadioBtn1, RadioBtn2}) {
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RadioBtn1Click();
        });
    }
    auto* sortLayout = new QHBoxLayout(GroupBox1);
    sortLayout->addWidget(RadioBtn1);
    sortLayout->addWidget(RadioBtn2);

    BitBtn1 = new QPushButton(QStringLiteral("Начать"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirm(); });
    BitBtn2 = new QPushButton(QStringLiteral("Отмена"), this);
    BitBtn2->setObjectName("BitBtn2");
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* ticketRow = new QHBoxLayout;
    ticketRow->addWidget(Label2);
    ticketRow->addWidget(SpinEdit1);
    ticketRow->addStretch(1);
    auto* examineeRow = new QHBoxLayout;
    examineeRow->addWidget(Label1);
    examineeRow->addWidget(FIOCombo, 1);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(ticketRow);
    pageLayout->addLayout(examineeRow);
    pageLayout->addWidget(GroupBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook1);
    layout->addLayout(buttons);
    // A fixed size follows the size hint, so the dialog shrinks and grows as the examinee row is
    // hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The window sees Enter and Esc before any control, the dropped-down list included.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // eventFilter tells the list's key presses apart by comparing watched with FIOCombo->view(),
    // so the view must be filtered too.
    FIOCombo->view()->installEventFilter(this);
}

void TForm3::FormCreate() {
    RadioBtn1->setChecked(true);
}

QString TForm3::ExamineeEntry() const {
    return FIOCombo->currentIndex() < 0 ? QString() : FIOCombo->currentText();
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TForm3::FormShow() {
    // Cleared directly because setCurrentIndex(-1) emits no change when the index is already -1.
    TabNo = -1;
    ExamineeName.clear();
    FIOCombo->setCurrentIndex(-1);
    // 1..1000; the field brings 1000 down to 999.
    SpinEdit1->setValue(StationClock::instance().random(1000) + 1);
    SpinEdit1->selectAll();
    SpinEdit1->setFocus();
    // The row opens only when a password is configured, BootForm exists and the text still held in
    // its password field matches.
    const bool unlocked =
        !Config.Password.empty() && BootForm && PasswordMatches(toCp1251(BootForm->PasswordText()));
    setExamineeRowVisible(unlocked);
}

// The radio buttons carry no tag; they are hidden with their tagged group box.
void TForm3::setExamineeRowVisible(bool visible) {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->property(kTag).toInt() == 1)
            control->setVisible(visible);
    }
}

// Every key press goes to FormKeyDown first, and only presses on the combo box or its list go on
// to the letter search. A handled press is swallowed.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key))
            return true;
        if ((watched == FIOCombo || watched == FIOCombo->view()) && FIOComboKeyPress(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The popup is closed first because the key may come from the dropped-down list. Any other key
// returns false and goes on to its control.
bool TForm3::FormKeyDown(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FIOCombo->hidePopup();
        confirm();
        return true;
    case Qt::Key_Escape:
        FIOCombo->hidePopup();
        reject();
        return true;
    default:
        return false;
    }
}

// The number is taken from the field's text now, before the field tidies it on losing focus.
void TForm3::confirm() {
    ticketNo_ = ticketNumberOf(SpinEdit1->text());
    accept();
}

// An empty list is read at each drop-down, so a failed read is tried again the next time.
void TForm3::FIOComboDropDown() {
    if (FIOCombo->count() == 0)
        LoadExaminees();
}

// Refills the list with nothing chosen. A DbError is reported in a message box. If open throws,
// the old entries stay; an error later in the block may leave the list cleared.
void TForm3::LoadExaminees() {
    const QString tableName = fromCp1251(Config.MashTable);
    DbTable table(QStringLiteral("mash"), tableName);
    try {
        table.open();
        // Signals are blocked so clearing does not run FIOComboChange halfway through a reload.
        FIOCombo->blockSignals(true);
        FIOCombo->clear();
        FIOCombo->blockSignals(false);
        std::vector<Examinee> examinees;
        for (const DbRow& row : table.readRows()) {
            const int tabNo = row.value(QStringLiteral("Таб №")).toInt();
            // A row numbered 4999 is skipped and 5000 kept. A number that fails to convert reads
            // as 0 and is skipped too.
            if (tabNo < kFirstExaminee)
                continue;
            examinees.push_back({row.value(QStringLiteral("Фамилия")).toString() + ' ' +
                                     row.value(QStringLiteral("Имя Отчество")).toString() +
                                     QStringLiteral(" (") + QString::number(tabNo) + ')',
                                 tabNo});
        }
        // With number order chosen, the entries keep the order the table returned them in.
        if (RadioBtn1->isChecked()) {
            // The order of the whole entry, which begins with the surname.
            std::stable_sort(examinees.begin(), examinees.end(),
                             [](const Examinee& a, const Examinee& b) {
                                 return win1251::lessRussian(toCp1251(a.entry), toCp1251(b.entry));
                             });
        }
        FIOCombo->blockSignals(true);
        for (const Examinee& examinee : examinees)
            FIOCombo->addItem(examinee.entry, examinee.tabNo);
        FIOCombo->setCurrentIndex(-1);
        FIOCombo->blockSignals(false);
        // Called by hand because signals were blocked: with no current entry it sets TabNo to -1
        // and clears ExamineeName.
        FIOComboChange();
    } catch (const DbError& error) {
        Dialogs::instance().message(this,
                                    QStringLiteral("Невозможно открыть таблицу [") + tableName +
                                        QStringLiteral("]\nиз-за следующей ошибки:\n") +
                                        error.message(),
                                    Dialogs::Icon::Error);
    }
    table.close();
}

// For the entry "A B (5001)", TabNo becomes 5001 from the item data and ExamineeName "A B" in
// Windows-1251.
void TForm3::FIOComboChange() {
    const int index = FIOCombo->currentIndex();
    if (index < 0) {
        TabNo = -1;
        ExamineeName.clear();
        return;
    }
    TabNo = FIOCombo->itemData(index).toInt();
    ExamineeName = toCp1251(examineeNameOf(FIOCombo->itemText(index)));
}

// First the first entry lacking the character, then the next entry beginning with it.
bool TForm3::FIOComboKeyPress(const QString& typed) {
    // Only one printable character starts a search; arrows and other keys go on to the combo box.
    // Case is ignored.
    if (typed.size() != 1 || !typed.at(0).isPrint())
        return false;
    const QString letter = typed.toCaseFolded();
    const int count = FIOCombo->count();
    // For entries "ab", "cd", "ce" and the key c, this loop chooses "ab", the first without c, and
    // the next loop moves to "cd". If every entry holds the letter, the index stays.
    for (int i = 0; i < count; ++i) {
        if (!FIOCombo->itemText(i).toCaseFolded().contains(letter)) {
            FIOCombo->setCurrentIndex(i);
            break;
        }
    }
    const int from = FIOCombo->currentIndex();
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index non-negative when from is -1, so the search then starts at
        // entry 0. An empty list runs neither loop.
        const int i = (from + step + count) % count;
        if (FIOCombo->itemText(i).toCaseFolded().startsWith(letter)) {
            FIOCombo->setCurrentIndex(i);
            break;
        }
    }
    return true;
}

// Before the first load there is nothing to reorder, and the next drop-down reads in the new
// order. Otherwise the chosen entry is found again by its text, or none is chosen.
void TForm3::RadioBtn1Click() {
    if (FIOCombo->count() == 0)
        return;
    const QString chosen = ExamineeEntry();
    LoadExaminees();
    FIOCombo->setCurrentIndex(chosen.isEmpty() ? -1 : FIOCombo->findText(chosen));
}

void TForm3::SpinEdit1Change() {
    QLineEdit* edit = SpinEdit1->findChild<QLineEdit*>();
    // Typing 1234 leaves 123 with the cursor at the end. Setting the text fires this handler
    // again, which then finds three characters and stops.
    if (edit->text().size() > kTicketDigits) {
        edit->setText(edit->text().left(kTicketDigits));
        edit->setCursorPosition(kTicketDigits);
    }
}
