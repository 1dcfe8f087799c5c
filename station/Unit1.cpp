#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "gui/Dialogs.h"
#include "gui/TextConvert.h"
#include "platform/NativePath.h"
#include "station/AviAnimation.h"
#include "station/StationClock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

TTrenForm* TrenForm = nullptr;

namespace trenform {

QString uiText(const std::string& cp1251) {
    QString text = fromCp1251(cp1251);
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

QString uiPath(const std::string& cp1251Path) {
    return QString::fromStdU16String(toNativePath(cp1251Path).u16string());
}

} // namespace trenform

using namespace trenform;

namespace {

// The window's client size before it is scaled to the screen.
constexpr int kDesignWidth = 792;
constexpr int kDesignHeight = 545;

QFrame* makeBevel(QWidget* parent, const char* name) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

QToolButton* makeFlatButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    return button;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

TTrenForm::TTrenForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TrenForm");
    setWindowTitle(QStringLiteral("Тренинг"));
    FormCreate();
}

TTrenForm::~TTrenForm() = default; // FormDestroy: the questions and the list go with the window

void TTrenForm::SetCloseBox(bool present) {
    setWindowFlag(Qt::WindowCloseButtonHint, present);
}

QLabel* TTrenForm::MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool TTrenForm::IsEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QRect TTrenForm::Scaled(int x, int y, int width, int height) const {
    return QRect(qRound(x * Scale), qRound(y * Scale), qRound(width * Scale),
                 qRound(height * Scale));
}

QFont TTrenForm::PixelFont(int pixels, bool bold, const QString& family) const {
    QFont font = this->font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(qMax(1, qRound(pixels * Scale)));
    font.setBold(bold);
    return font;
}

// FormCreate: a fixed window in the top left corner, scaled to fill the screen in one
// direction with its proportions kept.
void TTrenForm::FormCreate() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is not known before the window is first shown: leave room for a title bar.
        const QRect area = screen->availableGeometry();
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const double rw = double(area.width()) / kDesignWidth;
        const double rh = double(area.height() - titleBar) / kDesignHeight;
        Scale = rw > rh ? rh : rw;
        if (Scale <= 0)
            Scale = 1.0;
    }
    setFixedSize(Scaled(0, 0, kDesignWidth, kDesignHeight).size());
    move(0, 0);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(rect());
    auto* page0 = new QWidget;
    page0->setObjectName("Page0");
    auto* page1 = new QWidget;
    page1->setObjectName("Page1");
    Notebook1->addWidget(page0);
    Notebook1->addWidget(page1);
    CreateQuestionPage(page0);
    CreateQuestionTable(page0);
    CreateResultPage(page1);
    connect(Notebook1, &QStackedWidget::currentChanged, this, &TTrenForm::Notebook1PageChanged);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TTrenForm::Timer1Timer);
}

void TTrenForm::CreateQuestionPage(QWidget* page) {
    QNLabel = makeFlatButton(page, "QNLabel", QStringLiteral("Выбор вопроса из таблицы"));
    QNLabel->setGeometry(Scaled(8, 8, 120, 40));
    QNLabel->setFont(PixelFont(24, true));
    setTextColor(QNLabel, Qt::red);
    connect(QNLabel, &QToolButton::clicked, this, &TTrenForm::QNLabelClick);

    PrevBtn = makeFlatButton(page, "PrevBtn", QStringLiteral("Предыдущий вопрос"));
    PrevBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    PrevBtn->setGeometry(Scaled(136, 12, 32, 32));
    NextBtn = makeFlatButton(page, "NextBtn", QStringLiteral("Следующий вопрос"));
    NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    NextBtn->setGeometry(Scaled(172, 12, 32, 32));
    NextQBtn = makeFlatButton(page, "NextQBtn", QStringLiteral("Следующий неотвеченный вопрос"));
    NextQBtn->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    NextQBtn->setGeometry(Scaled(208, 12, 32, 32));
    for (QToolButton* button : {PrevBtn, NextBtn, NextQBtn}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(Scaled(0, 0, 24, 24).size());
    }
    connect(PrevBtn, &QToolButton::clicked, this, &TTrenForm::PrevBtnClick);
    connect(NextBtn, &QToolButton::clicked, this, &TTrenForm::NextBtnClick);
    connect(NextQBtn, &QToolButton::clicked, this, &TTrenForm::NextQBtnClick);

    Label2 = MakeLabel(page, "Label2", QStringLiteral("Был дан ответ: "));
    Label2->setFont(PixelFont(16, true));
    Label2->setGeometry(Scaled(256, 16, 150, 24));
    WasLabel = MakeLabel(page, "WasLabel");
    WasLabel->setFont(PixelFont(16, true));
    WasLabel->setGeometry(Scaled(406, 16, 150, 24));

    Bevel1 = makeBevel(page, "Bevel1");
    Bevel1->setGeometry(Scaled(8, 58, 776, 2));
    QuestionText = MakeLabel(page, "QLabel");
    QuestionText->setWordWrap(true);
    QuestionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QuestionText->setFont(PixelFont(13, false));
    setTextColor(QuestionText, QColor(0, 0, 128));
    QuestionText->setGeometry(Scaled(16, 66, 760, 110));
    Bevel2 = makeBevel(page, "Bevel2");
    Bevel2->setGeometry(Scaled(8, 180, 776, 2));

    Image1 = MakeLabel(page, "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->hide();

    Label1 = MakeLabel(page, "Label1", QStringLiteral("Варианты ответа:"));
    Label1->setFont(PixelFont(16, true));
    Label1->setGeometry(Scaled(8, 190, 300, 24));

    Panel1 = new QFrame(page);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(Scaled(8, 218, 776, 236));
    Panel1->setFont(PixelFont(14, false));
    auto* variants = new QVBoxLayout(Panel1);
    variants->setSizeConstraint(QLayout::SetNoConstraint);
    variants->setContentsMargins(4, 4, 4, 4);
    variants->setSpacing(0);
    variants->addStretch(1);

    SpeedButton1 = makeFlatButton(
        page, "SpeedButton1",
        QStringLiteral("Подтверждение введенного ответа (аналогично нажатию Enter)"));
    SpeedButton1->setText(QStringLiteral("Введите ответ и нажмите Enter:"));
    SpeedButton1->setFont(PixelFont(13, false));
    SpeedButton1->setGeometry(Scaled(8, 462, 240, 30));
    connect(SpeedButton1, &QToolButton::clicked, this, &TTrenForm::SpeedButton1Click);

    Edit1 = new QLineEdit(page);
    Edit1->setObjectName("Edit1");
    Edit1->setFont(PixelFont(13, true));
    Edit1->setGeometry(Scaled(252, 462, 150, 30));
    // Only typed variant numbers and clicks change the answer: no pasting or dropping.
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    Edit1->setAcceptDrops(false);
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TTrenForm::Edit1Change);

    MsgLabel = MakeLabel(page, "MsgLabel");
    MsgLabel->setWordWrap(true);
    MsgLabel->setFont(PixelFont(13, true));
    MsgLabel->setGeometry(Scaled(410, 454, 374, 48));

    NearValidLabel = MakeLabel(page, "NearValidLabel", QStringLiteral("Правильный ответ:"));
    NearValidLabel->setFont(PixelFont(13, false));
    NearValidLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NearValidLabel->setGeometry(Scaled(8, 504, 236, 26));
    ValidAnsLabel = MakeLabel(page, "ValidAnsLabel");
    ValidAnsLabel->setFont(PixelFont(13, true));
    ValidAnsLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ValidAnsLabel->setGeometry(Scaled(252, 504, 150, 26));
    EnterValidLabel = MakeLabel(page, "EnterValidLabel",
                                QStringLiteral("Подтвердите правильный ответ и нажмите Enter."));
    EnterValidLabel->setWordWrap(true);
    EnterValidLabel->setFont(PixelFont(13, false));
    EnterValidLabel->setGeometry(Scaled(410, 504, 256, 38));
    for (QWidget* w : {static_cast<QWidget*>(NearValidLabel), static_cast<QWidget*>(ValidAnsLabel),
                       static_cast<QWidget*>(EnterValidLabel)})
        w->hide();

    TestCloseBtn = new QPushButton(QStringLiteral("Закрыть"), page);
    TestCloseBtn->setObjectName("TestCloseBtn");
    TestCloseBtn->setAutoDefault(false);
    TestCloseBtn->setFocusPolicy(Qt::NoFocus);
    TestCloseBtn->setGeometry(Scaled(672, 506, 112, 32));
    connect(TestCloseBtn, &QPushButton::clicked, this, &TTrenForm::TestCloseBtnClick);

    ElapsedLabel = MakeLabel(page, "ElapsedLabel");
    TotalLabel = MakeLabel(page, "TotalLabel");
    ElapsedLabel->setGeometry(Scaled(672, 506, 55, 32));
    TotalLabel->setGeometry(Scaled(729, 506, 55, 32));
    setTextColor(ElapsedLabel, Qt::blue);
    setTextColor(TotalLabel, Qt::red);
    for (QLabel* clock : {ElapsedLabel, TotalLabel}) {
        clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        clock->setAlignment(Qt::AlignCenter);
        clock->setFont(PixelFont(13, true));
        clock->hide();
    }
}

// FormShow's loading: every question of the run behind the hourglass cursor, then the first
// question. False, with the failure reported, when a question cannot be loaded.
bool TTrenForm::LoadRun() {
    RunLoaded = false;
    Quests.clear();
    CurQuest = nullptr;
    if (Questions.empty())
        return false; // the callers never start an empty run

    Notebook1->setCurrentIndex(0);
    Marks.assign(Questions.size(), '\0');
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < Questions.size(); ++i) {
        auto quest = std::make_unique<TQuest>();
        try {
            quest->Load(Questions, int(i) + 1, true);
        } catch (const std::exception& error) {
            QApplication::restoreOverrideCursor();
            Quests.clear();
            std::string file = Questions[i];
            try {
                file = UnpadQuestPath(Questions[i]);
            } catch (const std::exception&) {
            }
            Dialogs::instance().message(
                parentWidget(),
                QStringLiteral("Невозможно загрузить вопрос из файла [%1]\nиз-за следующей "
                               "ошибки:\n\n%2")
                    .arg(uiText(file), QString::fromUtf8(error.what())),
                Dialogs::Icon::Error);
            return false;
        }
        Quests.push_back(std::move(quest));
    }
    QApplication::restoreOverrideCursor();

    Finished = false;
    CurrentNo = 1;
    ShowQuestion(true);
    SizeGrid();

    TestCloseBtn->setVisible(!IsTicket);
    ElapsedLabel->setVisible(IsTicket);
    TotalLabel->setVisible(IsTicket);
    ElapsedLabel->setText(QStringLiteral("00:00"));
    TotalLabel->setText(QString::number(Config.AnsTime) + QStringLiteral(":00"));
    StartTick = StationClock::instance().tickCount();
    if (IsTicket)
        Timer1->start();
    RunLoaded = true;
    return true;
}

int TTrenForm::exec() {
    if (!LoadRun())
        return QDialog::Rejected;
    return QDialog::exec();
}

void TTrenForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Shown other than through exec(): load the run now, and close again when that fails.
void TTrenForm::FormShow() {
    if (RunLoaded || LoadRun())
        return;
    QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
}

void TTrenForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

// FormHide: the clock stops, the questions of the run are freed and the clip is cleared.
void TTrenForm::FormHide() {
    Timer1->stop();
    CurQuest = nullptr;
    Quests.clear();
    RunLoaded = false;
    Animate->clear();
}

// FormCloseQuery. A ticket run may close only once it is complete or its result page is
// shown; a complete run whose result page was not built yet gets it built and recorded first,
// so that closing right after the last verdict loses nothing.
bool TTrenForm::FormCloseQuery() {
    if (!RunLoaded || !IsTicket || Notebook1->currentIndex() == 1)
        return true;
    if (!RunComplete())
        return false;
    if (!Finished)
        ShowResult();
    return true;
}

void TTrenForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TTrenForm::reject() {
    if (FormCloseQuery())
        QDialog::reject();
}

void TTrenForm::TestCloseBtnClick() {
    if (Finished)
        Notebook1->setCurrentIndex(1);
    else
        close();
}

void TTrenForm::ShowQuestion(bool ForceReload) {
    const std::string shownPicture = CurQuest ? CurQuest->Picture : std::string();
    CurQuest = Quests[CurrentNo - 1].get();

    // The variants of the previous question go, the last one first.
    auto* variants = static_cast<QVBoxLayout*>(Panel1->layout());
    const QList<QWidget*> old = Panel1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        delete *it;
    VariantLabels.clear();

    // Variant 1 at the top, a raised separator between neighbours.
    const int count = int(CurQuest->Variants.size());
    for (int i = 0; i < count; ++i) {
        if (i != 0) {
            auto* separator = new QFrame(Panel1);
            separator->setFrameStyle(QFrame::Panel | QFrame::Raised);
            separator->setFixedHeight(5);
            variants->insertWidget(variants->count() - 1, separator);
            separator->show();
        }
        QLabel* label = MakeLabel(Panel1, "", uiText(CurQuest->Variants[size_t(i)]));
        label->setObjectName(QStringLiteral("Variant%1").arg(i + 1));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setProperty("tag", i + 1);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        variants->insertWidget(variants->count() - 1, label);
        label->show();
        VariantLabels.push_back(label);
    }

    QNLabel->setText(QStringLiteral("%1 / %2").arg(CurQuest->Index).arg(Questions.size()));

    const char mark = Marks[size_t(CurrentNo - 1)];
    const bool answerable = !(mark != 0 && IsTicket) && !Finished;
    QPalette editPalette = Edit1->palette();
    if (answerable) {
        Edit1->setEnabled(true);
        Edit1->clear();
        editPalette.setColor(QPalette::Base, palette().color(QPalette::Base));
    } else {
        Edit1->setEnabled(false);
        Edit1->setText(uiText(CurQuest->Given));
        editPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    }
    editPalette.setColor(QPalette::Disabled, QPalette::Base, editPalette.color(QPalette::Base));
    Edit1->setPalette(editPalette);

    AttemptState = 0;
    QuestionText->setText(uiText(CurQuest->Text));
    MsgLabel->setText(answerable ? QStringLiteral("Первая попытка")
                                 : QStringLiteral("Ответ на этот вопрос уже дан."));
    WasLabel->setText(mark == 0   ? QStringLiteral("нет")
                      : mark == 2 ? QStringLiteral("неверный")
                                  : QStringLiteral("верный"));

    Image1->setVisible(!CurQuest->Picture.empty());
    if (CurQuest->Picture.empty())
        WidenWithoutPicture();

    PrevBtn->setEnabled(true);
    NextBtn->setEnabled(true);
    NextQBtn->setEnabled(true);
    if (Edit1->isEnabled())
        Edit1->setFocus();
    ValidAnsLabel->hide();
    NearValidLabel->hide();
    EnterValidLabel->hide();

    if (!CurQuest->Picture.empty() && (CurQuest->Picture != shownPicture || ForceReload))
        LoadPicture();
}

void TTrenForm::WidenWithoutPicture() {
    Bevel1->resize(Panel1->width(), Bevel1->height());
    Bevel2->resize(Bevel1->width(), Bevel2->height());
    QuestionText->resize(qMax(0, Bevel1->width() - 2 * Bevel1->x()), QuestionText->height());
}

// The question's picture, else "null.bmp" of the question directory, placed top right and
// centred in the band above the variants; without either the text takes the whole width.
void TTrenForm::LoadPicture() {
    QPixmap picture(uiPath(CurQuest->Picture));
    if (picture.isNull())
        picture.load(uiPath(Config.QPath + "null.bmp"));

    if (picture.isNull()) {
        Image1->setPixmap(QPixmap());
        Image1->hide();
        Bevel1->resize(Panel1->width(), Bevel1->height());
    } else {
        Image1->setPixmap(picture);
        const int band = Panel1->y() - 32;
        int top = 16;
        int height = picture.height();
        if (height < band)
            top = 16 + (band - height) / 2;
        else
            height = band;
        const int right = Panel1->x() + Panel1->width();
        Image1->setGeometry(right - picture.width(), top, picture.width(), height);
        Image1->show();
        Image1->raise();
        Bevel1->resize(qMax(0, Image1->x() - 2 * Bevel1->x()), Bevel1->height());
    }
    Bevel2->resize(Bevel1->width(), Bevel2->height());
    QuestionText->resize(qMax(0, Bevel1->width() - 2 * Bevel1->x()), QuestionText->height());
}

void TTrenForm::HoverVariants() {
    const QPoint point = Panel1->mapFromGlobal(QCursor::pos());
    SetHoveredVariant(qobject_cast<QLabel*>(Panel1->childAt(point)));
}

void TTrenForm::SetHoveredVariant(QLabel* hovered) {
    for (QLabel* label : VariantLabels) {
        if (label->property("tag").toInt() == 0)
            continue;
        QFont font = label->font();
        if (font.bold() != (label == hovered)) {
            font.setBold(label == hovered);
            label->setFont(font);
        }
    }
}

// One filter for the answer field, the variant labels and the two grids.
bool TTrenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            return FormKeyDown(key) || Edit1KeyPress(key);
        }
        if (event->type() == QEvent::FocusIn) {
            Edit1->event(event); // let the field take the focus first, then drop any selection
            Edit1Enter();
            return true;
        }
        return false;
    }
    if (watched == Grid) {
        if (event->type() == QEvent::KeyPress)
            return GridKeyDown(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut)
            GridExit();
        return false;
    }
    if (watched == Grid->viewport()) {
        if (event->type() == QEvent::MouseMove)
            GridMouseMove(static_cast<QMouseEvent*>(event));
        else if (event->type() == QEvent::MouseButtonRelease)
            GridMouseUp(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (watched == RGrid) {
        if (event->type() == QEvent::KeyPress)
            return RGridKeyDown(static_cast<QKeyEvent*>(event));
        return false;
    }
    if (watched == RGrid->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            RGridDblClick();
            return true;
        }
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == Panel1) {
        switch (event->type()) {
        case QEvent::Enter:
            SetHoveredVariant(label);
            break;
        case QEvent::Leave:
            SetHoveredVariant(nullptr);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                label->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                VariantClick(label);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Keys of the window itself: those pressed while none of its controls has the focus. Keys that
// a control left unhandled come here too and are ignored (the answer field's keys have been
// through FormKeyDown already, the grids have their own).
void TTrenForm::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) {
        event->ignore();
        return;
    }
    if (!FormKeyDown(event))
        event->ignore();
}
