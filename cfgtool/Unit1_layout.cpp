// The controls of the settings window: side bar, configuration name, fields and buttons.
#include "cfgtool/DropDownCombo.h"
#include "cfgtool/HotKeyField.h"
#include "cfgtool/PaintBox.h"
#include "cfgtool/SpinEdit.h"
#include "cfgtool/Unit1.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The window's client area; larger only where its texts need more room.
constexpr int kClientWidth = 481;
constexpr int kClientHeight = 393;
// Width of the painted strip on the left. The content area's minimum width is kClientWidth less
// this, so bar and content together fill the client width.
constexpr int kSideBarWidth = 15;

// Sets the Qt object name and returns the same pointer, so a control can be created, named and
// stored in a member in one expression.
template <typename Control> Control* named(Control* control, const char* objectName) {
    control->setObjectName(objectName);
    return control;
}

// SP_CustomBase stands for "no icon": only a real standard pixmap gets an icon from the parent's
// style. Auto-default is off, so a button that has focus does not become the default button that
// Enter presses in a dialog.
QPushButton* button(QWidget* parent, const char* objectName, const QString& text,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* button = named(new QPushButton(text, parent), objectName);
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoDefault(false);
    return button;
}

// A browse button beside a field.
QPushButton* browseButton(QWidget* parent, const char* objectName, const QString& hint) {
    QPushButton* browse = button(parent, objectName, QStringLiteral("..."));
    browse->setToolTip(hint);
    return browse;
}

// A path field shows its whole text in a hint when the text does not fit.
QLineEdit* pathField(QWidget* parent, const char* objectName) {
    auto* field = named(new QLineEdit(parent), objectName);
    // 320 pixels keeps a usable stretch of a path visible. The field still widens with the stretch
    // of column 1.
    field->setMinimumWidth(320);
    // The tip follows every change, whether typed or set from code, so it always holds the full
    // text.
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field](const QString& text) { field->setToolTip(text); });
    return field;
}

} // namespace

// Builds a fixed-size row: the painted side bar on the left, and on the right a grid of captioned
// fields, then the command buttons, then the closing buttons. Controls are created and stored in
// their members before any slot or loader can use them.
void TForm1::CreateControls() {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Настройка программы тестирования машинистов"));
    // A fixed dialog border: a close box, no resizing, no minimising or maximising.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    PaintBox1 = named(new PaintBox(this), "PaintBox1");
    PaintBox1->setFixedWidth(kSideBarWidth);
    // The side bar has no children and draws only through PaintBox1Paint. Its width is fixed, so
    // the window's layout cannot squeeze it.
    PaintBox1->setPainter([this](QPainter& painter) { PaintBox1Paint(painter); });

    auto* content = new QWidget(this);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // row counts the grid rows used so far. Both addRow and the button rows below advance it, so
    // the order of the calls here is the order on screen.
    int row = 0;
    // The caption goes in column 0 and is made the field's buddy. The field spans columns 1 and 2,
    // unless an extra control such as a browse button takes column 2.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, content);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };

    CfgNameCombo = named(new DropDownCombo(content), "CfgNameCombo");
    Button1 = button(content, "Button1", QStringLiteral("Удалить"), QStyle::SP_TrashIcon);
    addRow(QStringLiteral("Имя конфигурации:"), CfgNameCombo, Button1);

    Edit1 = pathField(content, "Edit1");
    BitBtn1 = browseButton(content, "BitBtn1", QStringLiteral("Выбрать каталог с вопросами"));
    addRow(QStringLiteral("Каталог с вопросами: "), Edit1, BitBtn1);

    SpecEdit = named(new QLineEdit(content), "SpecEdit");
    // About three wide characters plus 16 pixels for the frame and inner margins.
    SpecEdit->setFixedWidth(SpecEdit->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 16);
    addRow(QStringLiteral("Специальный символ:"), SpecEdit);
    // Keeps the fixed-width field at the start of its two-column span.
    grid->setAlignment(SpecEdit, Qt::AlignLeft);

    HotKey1 = named(new HotKeyField(content), "HotKey1");
    addRow(QStringLiteral("Клавиша вызова таблицы с вопросами"), HotKey1);

    SpinEdit1 = named(new SpinEdit(1, 100, content), "SpinEdit1");
    addRow(QStringLiteral("Максимальное число неверных ответов:"), SpinEdit1);
    SpinEdit2 = named(new SpinEdit(0, 100, content), "SpinEdit2");
    addRow(QStringLiteral("Допустимо неверных ответов для сдачи:"), SpinEdit2);

    PassEdit = named(new QLineEdit(content), "PassEdit");
    // The password mask is given in the style sheet as a Unicode code point, so it does not follow
    // the style's default mask.
    PassEdit->setEchoMode(QLineEdit::Password);
    PassEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    addRow(QStringLiteral("Пароль"), PassEdit);

    TimeEdit = named(new SpinEdit(1, 100, content), "TimeEdit");
    addRow(QStringLiteral("Время ответа:"), TimeEdit);
    // These five share one fixed width and sit at the left of their cells, so their left and right
    // edges line up in a column.
    for (QWidget* narrow : {static_cast<QWidget*>(HotKey1), static_cast<QWidget*>(SpinEdit1),
                            static_cast<QWidget*>(SpinEdit2), static_cast<QWidget*>(PassEdit),
                            static_cast<QWidget*>(TimeEdit)}) {
        narrow->setFixedWidth(140);
        grid->setAlignment(narrow, Qt::AlignLeft);
    }

    Edit2 = pathField(content, "Edit2");
    BitBtn2 = browseButton(content, "BitBtn2", QStringLiteral("Выбрать файл с базой данных"));
    addRow(QStringLiteral("База данных"), Edit2, BitBtn2);
    Edit3 = named(new DropDownCombo(content), "Edit3");
    addRow(QStringLiteral("Таблица с машинистами"), Edit3);
    Edit4 = named(new DropDownCombo(content), "Edit4");
    addRow(QStringLiteral("Таблица с результатами"), Edit4);
    // Only column 1 stretches. Spare width goes to the fields, while captions and browse buttons
    // keep their natural widths.
    grid->setColumnStretch(1, 1);

    EnBtn = button(content, "EnBtn", QStringLiteral("Шифровать файлы с вопросами"));
    DeBtn = button(content, "DeBtn", QStringLiteral("Дешифровать файлы с вопросами"));
    Button4 = button(content, "Button4", QStringLiteral("Подготовка / распечатка вопросов"));
    auto* codeButtons = new QHBoxLayout;
    codeButtons->addWidget(EnBtn);
    codeButtons->addWidget(DeBtn);
    // A 4-pixel empty row separates the fields from the command buttons. row++ uses the current
    // row and then advances it.
    grid->setRowMinimumHeight(row++, 4);
    // The encrypt and decrypt buttons share one row across all three columns. Button4 takes the
    // next row on its own.
    grid->addLayout(codeButtons, row++, 0, 1, 3);
    grid->addWidget(Button4, row++, 0, 1, 3);

    BitBtn5 = button(content, "BitBtn5", QStringLiteral("Отмена"), QStyle::SP_DialogCancelButton);
    BitBtn4 = button(content, "BitBtn4", QStringLiteral("Закрыть"), QStyle::SP_DialogOkButton);
    // Wide enough for either caption, so the button does not change size with it.
    BitBtn4->setText(QStringLiteral("Сохранить"));
    BitBtn4->setMinimumWidth(BitBtn4->sizeHint().width());
    BitBtn4->setText(QStringLiteral("Закрыть"));
    auto* closing = new QHBoxLayout;
    // The leading stretch pushes Cancel and Close to the right edge.
    closing->addStretch(1);
    closing->addWidget(BitBtn5);
    closing->addWidget(BitBtn4);
    // This empty row takes any spare height, which keeps the closing buttons at the bottom.
    grid->setRowStretch(row++, 1);
    grid->addLayout(closing, row++, 0, 1, 3);

    auto* window = new QHBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(PaintBox1);
    window->addWidget(content, 1);
    // For example, 481 − 15 = 466 pixels of content beside the 15-pixel bar, by 393 high.
    content->setMinimumSize(kClientWidth - kSideBarWidth, kClientHeight);
    // SetFixedSize holds the window at its layout's size hint. Together with the window flags
    // above, this rules out resizing by the user.
    window->setSizeConstraint(QLayout::SetFixedSize);
}
