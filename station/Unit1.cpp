// The test window: building it, running a set-up run, showing a question, hover and events.
#include "station/Unit1.h"

#include "core/ConfigUnit.h"
#include "gui/ClickLabel.h"
#include "gui/Dialogs.h"
#include "gui/FitText.h"
#include "gui/HoverWatcher.h"
#include "gui/TextConvert.h"
#include "gui/VerticalScrollArea.h"
#include "gui/WrapLabel.h"
#include "station/AviAnimation.h"
#include "station/StationClock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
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

TTrenForm::~TTrenForm() {
    // No hover updates while the window is taken apart; the questions and the list go with it.
    delete hover_;
    hover_ = nullptr;
}

void TTrenForm::setUpTraining(const Theme& theme) {
    Questions = theme.Questions;
    IsTicket = false;
    TabNo = -1;
    setWindowTitle(QStringLiteral("Тренинг по теме \"%1\"").arg(fromCp1251(theme.Name)));
    setCloseBox(true);
}

void TTrenForm::setUpTicket(const QuestionList& ticket, int ticketNo, int tabNo,
                            const std::string& examineeName, const std::string& examineeEntry) {
    Questions = ticket;
    IsTicket = true;
    QString caption = QStringLiteral("Контроль по билету № %1").arg(ticketNo);
    if (tabNo >= 0)
        caption += QStringLiteral(", машинист ") + fromCp1251(examineeEntry);
    setWindowTitle(caption);
    TicketNo = ticketNo;
    TabNo = tabNo;
    ExamineeName = examineeName;
    setCloseBox(false);
}

void TTrenForm::setCloseBox(bool present) {
    setWindowFlag(Qt::WindowCloseButtonHint, present);
}

QLabel* TTrenForm::makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A "Закрыть" button that never takes the focus, so that the window's keys keep acting.
QPushButton* TTrenForm::makeCloseButton(QWidget* parent, const char* name, const QRect& geometry) {
    auto* button = new QPushButton(QStringLiteral("Закрыть"), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    fitText(button, button->font().pixelSize());
    return button;
}

bool TTrenForm::isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QRect TTrenForm::scaled(int x, int y, int width, int height) const {
    return QRect(qRound(x * scale_), qRound(y * scale_), qRound(width * scale_),
                 qRound(height * scale_));
}

int TTrenForm::scaledPixels(int pixels) const {
    return qMax(1, qRound(pixels * scale_));
}

QFont TTrenForm::pixelFont(int pixels, bool bold, const QString& family) const {
    QFont font = this->font();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(scaledPixels(pixels));
    font.setBold(bold);
    return font;
}

void TTrenForm::setFittedText(QLabel* label, const QString& text, int designPixels) {
    label->setText(text);
    fitText(label, scaledPixels(designPixels));
}

// FormCreate: a fixed window in the top left corner, scaled to fill the screen in one
// direction with its proportions kept.
void TTrenForm::FormCreate() {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    scaleToScreen();
    // Controls without a font of their own, the "Закрыть" buttons among them, scale too.
    setFont(pixelFont(13, false));
    setFixedSize(scaled(0, 0, kDesignWidth, kDesignHeight).size());
    move(0, 0);
    createPages();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TTrenForm::Timer1Timer);

    // The variant under the cursor is bold: every move inside the window may change it.
    hover_ = new HoverWatcher([this](const QPoint& pos) { HoverVariants(pos); }, this);
    hover_->watch(this);
}

void TTrenForm::scaleToScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is not known before the window is first shown: leave room for a title bar.
    const QRect area = screen->availableGeometry();
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const double rw = double(area.width()) / kDesignWidth;
    const double rh = double(area.height() - titleBar) / kDesignHeight;
    scale_ = rw > rh ? rh : rw;
    if (scale_ <= 0)
        scale_ = 1.0;
}

void TTrenForm::createPages() {
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(rect());
    auto* page0 = new QWidget;
    page0->setObjectName("Page0");
    auto* page1 = new QWidget;
    page1->setObjectName("Page1");
    Notebook1->addWidget(page0);
    Notebook1->addWidget(page1);
    createNavigation(page0);
    createQuestionArea(page0);
    createVariantsPanel(page0);
    createAnswerLine(page0);
    createCorrectAnswerLine(page0);
    createCloseAndClock(page0);
    createQuestionTable(page0);
    createResultPage(page1);
    connect(Notebook1, &QStackedWidget::currentChanged, this, &TTrenForm::Notebook1PageChanged);
}

// The number button that opens the question table, and the three navigation buttons.
void TTrenForm::createNavigation(QWidget* page) {
    QNLabel = makeFlatButton(page, "QNLabel", QStringLiteral("Выбор вопроса из таблицы"));
    QNLabel->setGeometry(scaled(8, 8, 120, 40));
    QNLabel->setFont(pixelFont(24, true));
    setTextColor(QNLabel, Qt::red);
    connect(QNLabel, &QToolButton::clicked, this, &TTrenForm::QNLabelClick);

    PrevBtn = makeFlatButton(page, "PrevBtn", QStringLiteral("Предыдущий вопрос"));
    PrevBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    PrevBtn->setGeometry(scaled(136, 12, 32, 32));
    NextBtn = makeFlatButton(page, "NextBtn", QStringLiteral("Следующий вопрос"));
    NextBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    NextBtn->setGeometry(scaled(172, 12, 32, 32));
    NextQBtn = makeFlatButton(page, "NextQBtn", QStringLiteral("Следующий неотвеченный вопрос"));
    NextQBtn->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    NextQBtn->setGeometry(scaled(208, 12, 32, 32));
    for (QToolButton* button : {PrevBtn, NextBtn, NextQBtn}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(scaled(0, 0, 24, 24).size());
    }
    connect(PrevBtn, &QToolButton::clicked, this, &TTrenForm::PrevBtnClick);
    connect(NextBtn, &QToolButton::clicked, this, &TTrenForm::NextBtnClick);
    connect(NextQBtn, &QToolButton::clicked, this, &TTrenForm::NextQBtnClick);
}

// The verdict the question has, its text between two lines, and its picture.
void TTrenForm::createQuestionArea(QWidget* page) {
    Label2 = makeLabel(page, "Label2", QStringLiteral("Был дан ответ: "));
    Label2->setFont(pixelFont(16, true));
    Label2->setGeometry(scaled(256, 16, 150, 24));
    fitText(Label2, scaledPixels(16));
    // The verdict follows the caption's text (its final blank included), whatever the face.
    const QRect was = scaled(406, 16, 150, 24);
    const int captionEnd =
        Label2->x() + QFontMetrics(Label2->font()).horizontalAdvance(Label2->text());
    WasLabel = makeLabel(page, "WasLabel");
    WasLabel->setFont(pixelFont(16, true));
    const int left = qMin(captionEnd, was.x());
    WasLabel->setGeometry(left, was.y(), was.x() + was.width() - left, was.height());

    Bevel1 = makeBevel(page, "Bevel1");
    Bevel1->setGeometry(scaled(8, 58, 776, 2));
    QuestionText = new WrapLabel;
    QuestionText->setObjectName("QLabel");
    QuestionText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QuestionText->setFont(pixelFont(13, false));
    setTextColor(QuestionText, QColor(0, 0, 128));
    // A text longer than the room between the lines scrolls instead of being cut.
    textArea_ = new VerticalScrollArea(QuestionText, page);
    textArea_->setObjectName("QuestionArea");
    textArea_->setGeometry(scaled(16, 66, 760, 110));
    Bevel2 = makeBevel(page, "Bevel2");
    Bevel2->setGeometry(scaled(8, 180, 776, 2));

    Image1 = makeLabel(page, "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    Image1->hide();
}

// The heading and the panel that holds the variants of the question shown, top to bottom.
void TTrenForm::createVariantsPanel(QWidget* page) {
    Label1 = makeLabel(page, "Label1", QStringLiteral("Варианты ответа:"));
    Label1->setFont(pixelFont(16, true));
    Label1->setGeometry(scaled(8, 190, 300, 24));
    fitText(Label1, scaledPixels(16));

    // Each variant is as tall as its text; variants that do not fit the panel scroll.
    variantsBox_ = new QWidget;
    variantsBox_->setObjectName("Variants");
    auto* variants = new QVBoxLayout(variantsBox_);
    variants->setContentsMargins(4, 4, 4, 4);
    variants->setSpacing(0);
    variants->addStretch(1);
    Panel1 = new VerticalScrollArea(variantsBox_, page);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(scaled(8, 218, 776, 236));
    Panel1->setFont(pixelFont(14, false));
    // Scrolling brings another variant under a resting cursor.
    connect(Panel1->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { HoverVariants(QCursor::pos()); });
}

// The confirm button, the answer field and the message line.
void TTrenForm::createAnswerLine(QWidget* page) {
    SpeedButton1 = makeFlatButton(
        page, "SpeedButton1",
        QStringLiteral("Подтверждение введенного ответа (аналогично нажатию Enter)"));
    SpeedButton1->setText(QStringLiteral("Введите ответ и нажмите Enter:"));
    SpeedButton1->setFont(pixelFont(13, false));
    SpeedButton1->setGeometry(scaled(8, 462, 240, 30));
    fitText(SpeedButton1, scaledPixels(13));
    connect(SpeedButton1, &QToolButton::clicked, this, &TTrenForm::SpeedButton1Click);

    Edit1 = new QLineEdit(page);
    Edit1->setObjectName("Edit1");
    Edit1->setFont(pixelFont(13, true));
    Edit1->setGeometry(scaled(252, 462, 150, 30));
    // Only typed variant numbers and clicks change the answer: no pasting or dropping.
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    Edit1->setAcceptDrops(false);
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, &TTrenForm::Edit1Change);

    MsgLabel = new WrapLabel;
    MsgLabel->setObjectName("MsgLabel");
    MsgLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    MsgLabel->setFont(pixelFont(13, true));
    // A long reference scrolls instead of being cut at the top and the bottom.
    msgArea_ = new VerticalScrollArea(MsgLabel, page);
    msgArea_->setObjectName("MsgArea");
    msgArea_->setGeometry(scaled(410, 454, 374, 48));
}

// Shown after a final wrong answer: the correct answer, and the request to confirm it.
void TTrenForm::createCorrectAnswerLine(QWidget* page) {
    NearValidLabel = makeLabel(page, "NearValidLabel", QStringLiteral("Правильный ответ:"));
    NearValidLabel->setFont(pixelFont(13, false));
    NearValidLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NearValidLabel->setGeometry(scaled(8, 504, 236, 26));
    fitText(NearValidLabel, scaledPixels(13));
    ValidAnsLabel = makeLabel(page, "ValidAnsLabel");
    ValidAnsLabel->setFont(pixelFont(13, true));
    ValidAnsLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ValidAnsLabel->setGeometry(scaled(252, 504, 150, 26));
    EnterValidLabel = makeLabel(page, "EnterValidLabel",
                                QStringLiteral("Подтвердите правильный ответ и нажмите Enter."));
    EnterValidLabel->setWordWrap(true);
    EnterValidLabel->setFont(pixelFont(13, false));
    EnterValidLabel->setGeometry(scaled(410, 504, 256, 38));
    for (QLabel* label : {NearValidLabel, ValidAnsLabel, EnterValidLabel})
        label->hide();
}

// "Закрыть" of a training run, and in its place the clock of a ticket run.
void TTrenForm::createCloseAndClock(QWidget* page) {
    TestCloseBtn = makeCloseButton(page, "TestCloseBtn", scaled(672, 506, 112, 32));
    connect(TestCloseBtn, &QPushButton::clicked, this, &TTrenForm::TestCloseBtnClick);

    ElapsedLabel = makeLabel(page, "ElapsedLabel");
    TotalLabel = makeLabel(page, "TotalLabel");
    ElapsedLabel->setGeometry(scaled(672, 506, 55, 32));
    TotalLabel->setGeometry(scaled(729, 506, 55, 32));
    setTextColor(ElapsedLabel, Qt::blue);
    setTextColor(TotalLabel, Qt::red);
    for (QLabel* clock : {ElapsedLabel, TotalLabel}) {
        clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        clock->setAlignment(Qt::AlignCenter);
        clock->setFont(pixelFont(13, true));
        clock->hide();
    }
}

// FormShow's loading: every question of the run behind the hourglass cursor, then the first
// question. False, with the failure reported, when a question cannot be loaded.
bool TTrenForm::loadRun() {
    runLoaded_ = false;
    quests_.clear();
    CurQuest = nullptr;
    if (Questions.empty())
        return false; // the callers never start an empty run

    Notebook1->setCurrentIndex(0);
    run_.start(Questions.size(), IsTicket);
    if (!loadQuestions())
        return false;

    ShowQuestion(true);
    sizeGrid();

    TestCloseBtn->setVisible(!IsTicket);
    ElapsedLabel->setVisible(IsTicket);
    TotalLabel->setVisible(IsTicket);
    setFittedText(ElapsedLabel, QStringLiteral("00:00"), 13);
    setFittedText(TotalLabel, QString::number(Config.AnsTime) + QStringLiteral(":00"), 13);
    StartTick = StationClock::instance().tickCount();
    if (IsTicket)
        Timer1->start();
    runLoaded_ = true;
    return true;
}

// One TQuest per entry of Questions, variants numbered. The first that fails is reported.
bool TTrenForm::loadQuestions() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (size_t i = 0; i < Questions.size(); ++i) {
        auto quest = std::make_unique<TQuest>();
        try {
            quest->Load(Questions, int(i) + 1, true);
        } catch (const std::exception& error) {
            QApplication::restoreOverrideCursor();
            quests_.clear();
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
        quests_.push_back(std::move(quest));
    }
    QApplication::restoreOverrideCursor();
    return true;
}

int TTrenForm::exec() {
    if (!loadRun())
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
    if (runLoaded_ || loadRun())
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
    variantLabels_.clear();
    quests_.clear();
    runLoaded_ = false;
    Animate->clear();
}

// FormCloseQuery. A ticket run may close only once it is complete or its result page is
// shown; a complete run whose result page was not built yet gets it built and recorded first,
// so that closing right after the last verdict loses nothing.
bool TTrenForm::FormCloseQuery() {
    if (!runLoaded_)
        return true;
    const bool resultShown = Notebook1->currentIndex() == 1;
    if (!run_.mayClose(Config.MaxInvalid, resultShown))
        return false;
    if (IsTicket && !resultShown && !run_.Finished)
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
    if (run_.Finished)
        Notebook1->setCurrentIndex(1);
    else
        close();
}

void TTrenForm::ShowQuestion(bool ForceReload) {
    const std::string shownPicture = CurQuest ? CurQuest->Picture : std::string();
    CurQuest = quests_[size_t(run_.CurrentNo - 1)].get();
    replaceVariants();
    QNLabel->setText(QStringLiteral("%1 / %2").arg(CurQuest->Index).arg(Questions.size()));
    fitText(QNLabel, scaledPixels(24));

    const bool answerable = run_.answerable();
    showAnswerField(answerable);
    run_.AttemptState = Attempt::Fresh;
    QuestionText->setText(uiText(CurQuest->Text));
    textArea_->contentChanged();
    textArea_->verticalScrollBar()->setValue(0);
    setMessage(answerable ? QStringLiteral("Первая попытка")
                          : QStringLiteral("Ответ на этот вопрос уже дан."));
    const Verdict mark = run_.currentMark();
    setFittedText(WasLabel,
                  mark == Verdict::None    ? QStringLiteral("нет")
                  : mark == Verdict::Wrong ? QStringLiteral("неверный")
                                           : QStringLiteral("верный"),
                  16);

    Image1->setVisible(!CurQuest->Picture.empty());
    if (CurQuest->Picture.empty())
        widenWithoutPicture();

    PrevBtn->setEnabled(true);
    NextBtn->setEnabled(true);
    NextQBtn->setEnabled(true);
    if (Edit1->isEnabled())
        Edit1->setFocus();
    ValidAnsLabel->hide();
    NearValidLabel->hide();
    EnterValidLabel->hide();

    if (!CurQuest->Picture.empty() && (CurQuest->Picture != shownPicture || ForceReload))
        loadPicture();
}

// The variants of the previous question go, the last one first; then variant 1 at the top, a
// raised separator between neighbours. A click on a variant chooses it.
void TTrenForm::replaceVariants() {
    auto* variants = static_cast<QVBoxLayout*>(variantsBox_->layout());
    const QList<QWidget*> old = variantsBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        delete *it;
    variantLabels_.clear();

    const int count = int(CurQuest->Variants.size());
    for (int i = 0; i < count; ++i) {
        if (i != 0) {
            auto* separator = new QFrame(variantsBox_);
            separator->setFrameStyle(QFrame::Panel | QFrame::Raised);
            separator->setFixedHeight(5);
            variants->insertWidget(variants->count() - 1, separator);
            separator->show();
        }
        auto* label = new WrapLabel(uiText(CurQuest->Variants[size_t(i)]), variantsBox_);
        label->setObjectName(QStringLiteral("Variant%1").arg(i + 1));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setBoldReserved(true); // the hover's bold moves no word of it
        label->setProperty("tag", i + 1);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &ClickLabel::clicked, this, [this, label] { VariantClick(label); });
        variants->insertWidget(variants->count() - 1, label);
        label->show();
        variantLabels_.push_back(label);
    }
    // A variant that appears under the resting cursor is bold at once.
    Panel1->contentChanged();
    Panel1->verticalScrollBar()->setValue(0);
    HoverVariants(QCursor::pos());
}

// Enabled, the answer field is emptied and has the colour of edit fields; disabled, it shows
// the answer given in black and takes the window's colour.
void TTrenForm::showAnswerField(bool answerable) {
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
    // A judged field is disabled, yet the answer in it is read as clearly as when typed.
    editPalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    Edit1->setPalette(editPalette);
}

void TTrenForm::setMessage(const QString& text) {
    MsgLabel->setText(text);
    msgArea_->contentChanged();
    msgArea_->verticalScrollBar()->setValue(0);
}

void TTrenForm::widenWithoutPicture() {
    Bevel1->resize(Panel1->width(), Bevel1->height());
    Bevel2->resize(Bevel1->width(), Bevel2->height());
    textArea_->resize(qMax(0, Bevel1->width() - 2 * Bevel1->x()), textArea_->height());
}

// The question's picture, else "null.bmp" of the question directory, placed top right and
// centred in the band above the variants; without either the text takes the whole width.
void TTrenForm::loadPicture() {
    QPixmap picture(fromCp1251Path(CurQuest->Picture));
    if (picture.isNull())
        picture.load(fromCp1251Path(Config.QPath + "null.bmp"));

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
    textArea_->resize(qMax(0, Bevel1->width() - 2 * Bevel1->x()), textArea_->height());
}

void TTrenForm::HoverVariants(const QPoint& cursorPos) {
    if (variantLabels_.empty())
        return;
    // Only the part of the variants the panel shows can be under the cursor.
    const QWidget* hovered = nullptr;
    if (Panel1->viewport()->rect().contains(Panel1->viewport()->mapFromGlobal(cursorPos)))
        hovered = variantsBox_->childAt(variantsBox_->mapFromGlobal(cursorPos));
    for (QLabel* label : variantLabels_) {
        if (label->property("tag").toInt() == 0)
            continue;
        QFont font = label->font();
        if (font.bold() != (label == hovered)) {
            font.setBold(label == hovered);
            label->setFont(font);
        }
    }
}

// One filter for the answer field and the two grids.
bool TTrenForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1)
        return filterAnswerField(event);
    if (filterGrid(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TTrenForm::filterAnswerField(QEvent* event) {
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

// The keys, focus and mouse of the question table and the keys and double click of the result
// table. True when the event is consumed.
bool TTrenForm::filterGrid(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Grid) {
        if (type == QEvent::KeyPress)
            return GridKeyDown(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut)
            GridExit();
    } else if (watched == Grid->viewport()) {
        if (type == QEvent::MouseMove)
            GridMouseMove(static_cast<QMouseEvent*>(event));
        else if (type == QEvent::MouseButtonRelease)
            GridMouseUp(static_cast<QMouseEvent*>(event));
    } else if (watched == RGrid) {
        if (type == QEvent::KeyPress)
            return RGridKeyDown(static_cast<QKeyEvent*>(event));
    } else if (watched == RGrid->viewport() && type == QEvent::MouseButtonDblClick) {
        RGridDblClick();
        return true;
    }
    return false;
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
