/*
 * Builds the settings window, wires its controls to handlers, loads the named configuration into
 * Config and the fields, and writes them back on save. Field changes mark the window modified,
 * which relabels the save button. StoreSettings converts every text to Windows-1251 before
 * touching Config, so a refused field leaves Config as it was. An event filter on every child
 * sends Esc to closing and watches the name box lose the focus. The side bar's drawing is done in
 * PaintBox1Paint, with the credit line turned to run upwards.
 */
#include "cfgtool/Unit1.h"

#include "base/Win1251.h"
#include "cfgtool/DropDownCombo.h"
#include "cfgtool/HotKeyField.h"
#include "cfgtool/PaintBox.h"
#include "cfgtool/SpinEdit.h"
#include "core/ConfigUnit.h"
#include "gui/Dialogs.h"
#include "gui/TextConvert.h"
#include "platform/NativePath.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

// Set by CreateToolWindows and cleared by DestroyToolWindows.
TForm1* Form1 = nullptr;

namespace {

const QColor kSideBarBackground(0, 128, 0);
const QColor kSideBarText(0, 255, 0);
const char* const kCredit = "Разработка: группа автоматизации локомотивного депо";

// The side bar's font: "Arial Cyr" with a character cell 10 pixels high.
QFont sideBarFont() {
    QFont font(QStringLiteral("Arial Cyr"));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferDefault);
    int size = 10;
    font.setPixelSize(size);
    // The pixel size drops one step at a time until the line height is at most 10, never below 1;
    // if size 10 gave a height of 12 and size 8 a height of 10, the loop would stop at 8.
    while (size > 1 && QFontMetrics(font).height() > 10)
        font.setPixelSize(--size);
    return font;
}

} // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QWidget(parent) {
    // CreateControls must run first: every connect below dereferences the control pointers it
    // fills.
    CreateControls();
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(SpecEdit, &QLineEdit::textChanged, this, [this] { SpecEditChange(); });
    connect(PassEdit, &QLineEdit::textChanged, this, [this] { PassEditChange(); });
    for (SpinEdit* spin : {SpinEdit1, SpinEdit2, TimeEdit})
        connect(spin, &SpinEdit::editTextChanged, this, [this] { SetModified(true); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { SetModified(true); });
    for (DropDownCombo* table : {Edit3, Edit4}) {
        // textEdited, unlike textChanged, fires only for typing, so setting a box's text from code
        // does not mark the window modified.
        connect(table->lineEdit(), &QLineEdit::textEdited, this, [this] { SetModified(true); });
        connect(table, &DropDownCombo::chosen, this, [this] { SetModified(true); });
        // Each drop-down first refills that box's list with the tables of the database.
        connect(table, &DropDownCombo::droppingDown, this, [this, table] { TablesSelDrop(table); });
    }
    connect(CfgNameCombo, &DropDownCombo::chosen, this, [this] { CfgNameComboClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    for (QPushButton* code : {EnBtn, DeBtn})
        connect(code, &QPushButton::clicked, this, [this, code] { EnDeBtnClick(code); });
    // The window sees every key before the focused control does; leaving the name box is
    // watched as well.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->window() == this)
            child->installEventFilter(this);
    // FormCreate runs last, after every signal is connected, so filling the fields goes through
    // their change handlers.
    FormCreate(arguments);
}

TForm1::~TForm1() {
    FormDestroy();
}

void TForm1::FormCreate(const QStringList& arguments) {
    Themes.clear();
    PrintMenu = nullptr;
    WithVariants = true;
    WithAnswers = false;
    WithReferences = false;
    WithFileNames = false;
    OutputAction = 2;
    // A default key code; FillFields below replaces it with Config.QTableKey.
    HotKey1->setHotKey(112);

    // value(0) gives an empty string when there are no arguments, leaving ConfigName as it was.
    const QString configArgument = arguments.value(0);
    if (!configArgument.isEmpty())
        ConfigName = toCp1251(configArgument);
    try {
        // configLoaded_ stays false on failure, which later makes StoreSettings refuse to write
        // over the stored values.
        LoadConfig(Config);
        configLoaded_ = true;
    } catch (const std::exception& error) {
        showError(QStringLiteral("Настройка «%1» не прочитана: %2")
                      .arg(fromCp1251(ConfigName), QString::fromUtf8(error.what())));
    }
    // The list and fields are filled even after a failed load, from whatever Config holds.
    FillConfigList();
    FillFields();

    sideBarFont_ = sideBarFont();
    QPalette palette = PaintBox1->palette();
    palette.setColor(QPalette::Window, kSideBarText);
    PaintBox1->setPalette(palette);

    // Filling the fields may have fired their change handlers; both flags are reset so that only
    // the user's own edits count.
    SetModified(false);
    PasswordEdited = false;
}

void TForm1::FillConfigList() {
    std::vector<std::string> names;
    try {
        // If listing fails, names stays empty and the box ends up with no items.
        names = listConfigs();
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
    QStringList items;
    int selected = -1;
    for (const std::string& name : names) {
        // selected is the index of the active configuration in items, or -1 when none matches;
        // names compare as exact Windows-1251 bytes.
        if (name == ConfigName)
            selected = static_cast<int>(items.size());
        items << fromCp1251(name);
    }
    CfgNameCombo->clear();
    CfgNameCombo->addItems(items);
    CfgNameCombo->setCurrentIndex(selected);
    if (selected < 0)
        CfgNameCombo->setEditText(QString());
}

// Each field is set as if typed, so that its change rules apply.
void TForm1::FillFields() {
    Edit1->setText(fromCp1251(Config.QPath));
    Edit2->setText(fromCp1251(Config.DBAlias));
    Edit3->setEditText(fromCp1251(Config.MashTable));
    Edit4->setEditText(fromCp1251(Config.ResTable));
    SpecEdit->setText(fromCp1251(Config.Special));
    SpinEdit1->setValue(Config.MaxInvalid);
    SpinEdit2->setValue(Config.MaxForValid);
    TimeEdit->setValue(Config.AnsTime);
    HotKey1->setHotKey(Config.QTableKey);
    PassEdit->clear();
    // Names read from their start; paths keep showing their end, the file or directory.
    for (DropDownCombo* box : {CfgNameCombo, Edit3, Edit4})
        box->lineEdit()->setCursorPosition(0);
}

void TForm1::FormDestroy() {
    Themes.clear();
    // PrintMenu is owned here and deleted outright; nulling it keeps a second call harmless.
    delete PrintMenu;
    PrintMenu = nullptr;
}

void TForm1::ScanThemes() {
    Themes.clear();
    Themes = ::ScanThemes(Config.QPath);
}

QuestionList TForm1::ListQuestionFiles(const std::string& theme) const {
    return ::ListQuestionFiles(Config.QPath, theme);
}

void TForm1::Edit1Change() {
    std::string qpath = toCp1251(Edit1->text());
    // A path that is not empty and does not already end in kPathSeparator gets one appended, so
    // "Q" becomes "Q" plus the separator; an empty path stays empty.
    if (!qpath.empty() && qpath.back() != kPathSeparator)
        qpath += kPathSeparator;
    // Unlike the other fields, the directory goes into Config at once, so ScanThemes and
    // ListQuestionFiles see it before any save.
    Config.QPath = qpath;
    SetModified(true);
}

void TForm1::SpecEditChange() {
    const QString text = SpecEdit->text();
    // One character, which may take two UTF-16 units.
    const int first = text.size() > 1 && text.at(0).isHighSurrogate() ? 2 : 1;
    // Example: typing "ab" leaves "a"; a character outside the Basic Multilingual Plane keeps both
    // of its surrogate units.
    if (text.size() > first) {
        SpecEdit->setText(text.left(first));
        SpecEdit->setCursorPosition(first);
        return; // setText() comes back here
    }
    SetModified(true);
}

void TForm1::PassEditChange() {
    // Only an edited password is stored; otherwise StoreSettings leaves it alone.
    PasswordEdited = true;
    SetModified(true);
}

void TForm1::SetModified(bool value) {
    Modified = value;
    // BitBtn4Click saves and closes whatever the flag says; only the button's label follows it.
    BitBtn4->setText(value ? QStringLiteral("Сохранить") : QStringLiteral("Закрыть"));
}

bool TForm1::settingText(const QString& field, const QString& text, std::string& bytes) {
    bool ok = true;
    // fromUtf16 clears ok when a character has no Windows-1251 form; bytes is assigned either way.
    bytes = win1251::fromUtf16(text.toStdU16String(), &ok);
    if (!ok)
        showError(QStringLiteral("Поле «%1» содержит знаки, которые нельзя сохранить в настройке: "
                                 "«%2». Замените их.")
                      .arg(field, text));
    return ok;
}

bool TForm1::StoreSettings() {
    if (!configLoaded_) {
        showError(QStringLiteral("Настройка «%1» не была прочитана, поэтому не сохраняется: "
                                 "её значения в реестре остались бы затёртыми.")
                      .arg(fromCp1251(ConfigName)));
        return false;
    }
    // A value still being typed into a spin field is taken as it will stand.
    for (SpinEdit* spin : {SpinEdit1, SpinEdit2, TimeEdit})
        spin->interpretText();
    // The fields go into a copy so that a field refused below leaves Config untouched.
    TConfig values = Config;
    std::string password;
    // The chain stops at the first refused field, so one message is shown; the password is checked
    // only when it was edited.
    if (!settingText(QStringLiteral("Каталог с вопросами"), Edit1->text(), values.QPath) ||
        !settingText(QStringLiteral("База данных"), Edit2->text(), values.DBAlias) ||
        !settingText(QStringLiteral("Таблица с машинистами"), Edit3->currentText(),
                     values.MashTable) ||
        !settingText(QStringLiteral("Таблица с результатами"), Edit4->currentText(),
                     values.ResTable) ||
        !settingText(QStringLiteral("Специальный символ"), SpecEdit->text(), values.Special) ||
        (PasswordEdited && !settingText(QStringLiteral("Пароль"), PassEdit->text(), password)))
        return false;
    values.MaxInvalid = SpinEdit1->value();
    values.MaxForValid = SpinEdit2->value();
    values.AnsTime = TimeEdit->value();
    values.QTableKey = HotKey1->hotKey();
    // Config takes the new values before the save, so it keeps them even when SaveConfig then
    // fails.
    Config = values;
    if (PasswordEdited)
        SetPassword(password);
    try {
        SaveConfig(Config);
    } catch (const std::exception& error) {
        showError(
            QStringLiteral("Настройка не сохранена: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
    return true;
}

bool TForm1::QuerySave() {
    if (!Modified)
        return true;
    // A Cancel answer leaves the switch and returns false, so the caller stops.
    switch (Dialogs::instance().confirm(this, QStringLiteral("Сохранить изменения?"))) {
    case Dialogs::Answer::Yes:
        return StoreSettings();
    case Dialogs::Answer::No:
        return true;
    case Dialogs::Answer::Cancel:
        break;
    }
    return false;
}

void TForm1::BitBtn4Click() {
    // Closes only after a successful save; on failure a message has already been shown and the
    // window stays open.
    if (StoreSettings())
        close();
}

void TForm1::BitBtn5Click() {
    // Edits are dropped without a question.
    close();
}

bool TForm1::FormKeyDown(QKeyEvent* event) {
    // Only Esc is handled; every other key goes on to the focused control or the default handler.
    if (event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the event, so the focused control never sees the Esc.
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    // Leaving the name box for another control of the window; not its own list dropping
    // down, another window taking the focus or the window closing.
    if (event->type() == QEvent::FocusOut && watched == CfgNameCombo && !closing_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            CfgNameComboExit();
    }
    return QWidget::eventFilter(watched, event);
}

// Closing never saves and never asks; the program ends with the window.
void TForm1::closeEvent(QCloseEvent* event) {
    // closing_ keeps the focus loss that closing causes from starting the name-box check and its
    // dialogs.
    closing_ = true;
    event->accept();
}

void TForm1::showEvent(QShowEvent* event) {
    if (!centred_) {
        // Centred on the first show only; later shows leave the window wherever it was moved.
        centred_ = true;
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}

void TForm1::showError(const QString& text) {
    // Before the window is shown, as during FormCreate, the message gets no parent.
    Dialogs::instance().message(isVisible() ? this : nullptr, text, Dialogs::Icon::Error);
}

void TForm1::PaintBox1Paint(QPainter& painter) {
    const QRect bar = PaintBox1->rect();
    painter.fillRect(bar, kSideBarBackground);
    painter.setClipRect(bar);
    painter.setFont(sideBarFont_);
    painter.setPen(kSideBarText);
    const QString text = QString::fromUtf8(kCredit);
    const QFontMetrics metrics(sideBarFont_);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    // The text runs upwards, centred along the bar; (x, y) is its cell's top left corner
    // before turning.
    const int x = (bar.width() - textHeight) / 2;
    const int y = bar.height() - (bar.height() - textWidth) / 2;
    painter.translate(x, y);
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, textWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, text);
}
