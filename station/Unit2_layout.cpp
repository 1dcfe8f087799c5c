// The controls of the main window: menu page, About page, bottom credit line and the timer.
#include "gui/ClickLabel.h"
#include "gui/HoverWatcher.h"
#include "station/Unit2.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// The About picture lives in the station library; a static library must register it itself.
static void initAboutPicture() {
    Q_INIT_RESOURCE(about);
}

namespace {

struct AboutLine {
    const char* name;
    int tag; // the colour effect lights the lines whose tag is LightPair or LightPair + 4
    const char* text;
};

const AboutLine kAboutLines[8] = {
    {"Label2", 4, "Программа тестирования машинистов"},
    {"Label3", 3, "Версия: первая и последняя"},
    {"Label4", 2, "Подготовка и проверка знаний локомотивных бригад"},
    {"Label5", 1, "Тренировка по темам и экзамен по билетам"},
    {"Label6", 5, "Вопросы составлены инструкторами депо"},
    {"Label7", 6, "Результаты экзаменов сохраняются в базе данных депо"},
    {"Label8", 7, "Разработка: группа автоматизации локомотивного депо"},
    {"Label9", 8, "Связаться с разработчиками"},
};

QPushButton* menuButton(QWidget* page, const char* name, const QString& text) {
    auto* button = new QPushButton(text, page);
    button->setObjectName(name);
    button->setMinimumSize(260, 56);
    QFont font = button->font();
    font.setPointSize(font.pointSize() + 6);
    button->setFont(font);
    return button;
}

} // namespace

void TMainForm::createControls() {
    setObjectName("MainForm");
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // A fixed-size window with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The face the window is drawn for; every control takes it.
    QFont face = font();
    face.setFamily(QStringLiteral("Arial"));
    setFont(face);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    Notebook1->addWidget(createMenuPage());
    Notebook1->addWidget(createAboutPage());
    createCreditLine();

    auto* formLayout = new QVBoxLayout(this);
    formLayout->addWidget(Notebook1, 1);
    formLayout->addWidget(Panel1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(150);

    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(Label1, &ClickLabel::clicked, this, &TMainForm::Label1Click);
    connect(Label9, &ClickLabel::clicked, this, &TMainForm::Label9Click);
    connect(Notebook1, &QStackedWidget::currentChanged, this, &TMainForm::Notebook1PageChanged);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    hover_ = new HoverWatcher([this](const QPoint& pos) { highlightMenuButtons(pos); }, this);
    hover_->watch(this);
    for (QPushButton* button : {Button1, Button3, Button2})
        hover_->watch(button);

    // Fixed, and large enough for every About line on one line.
    setFixedSize(sizeHint().expandedTo(QSize(580, 380)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Timer1->start();
}

// Page 0: "Тренировка", "Билеты" and the hidden "Выход", one under the other.
QWidget* TMainForm::createMenuPage() {
    auto* menuPage = new QWidget(Notebook1);
    auto* menuLayout = new QVBoxLayout(menuPage);
    Button1 = menuButton(menuPage, "Button1", QStringLiteral("Тренировка"));
    Button3 = menuButton(menuPage, "Button3", QStringLiteral("Билеты"));
    Button2 = menuButton(menuPage, "Button2", QStringLiteral("Выход"));
    Button2->setVisible(false); // nothing in the station shows it
    menuLayout->addStretch();
    for (QPushButton* button : {Button1, Button3, Button2})
        menuLayout->addWidget(button, 0, Qt::AlignHCenter);
    menuLayout->addStretch();
    return menuPage;
}

// Page 1: the picture and the eight About lines, the first a title, the last the contact line.
QWidget* TMainForm::createAboutPage() {
    auto* aboutPage = new QWidget(Notebook1);
    auto* aboutLayout = new QHBoxLayout(aboutPage);
    Image1 = new QLabel(aboutPage);
    Image1->setObjectName("Image1");
    initAboutPicture();
    Image1->setPixmap(QPixmap(QStringLiteral(":/about.png")));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    aboutLayout->addWidget(Image1);
    auto* linesLayout = new QVBoxLayout;
    linesLayout->addStretch();
    for (const AboutLine& line : kAboutLines) {
        const QString text = QString::fromUtf8(line.text);
        QLabel* label = line.tag == 8 ? (Label9 = new ClickLabel(text, aboutPage))
                                      : new QLabel(text, aboutPage);
        label->setObjectName(line.name);
        label->setProperty("tag", line.tag);
        aboutLines_.append(label);
        linesLayout->addWidget(label);
    }
    linesLayout->addStretch();
    aboutLayout->addLayout(linesLayout, 1);
    QFont titleFont = aboutLines_.front()->font();
    titleFont.setPointSize(titleFont.pointSize() + 3);
    titleFont.setBold(true);
    aboutLines_.front()->setFont(titleFont);
    QFont contactFont = Label9->font();
    contactFont.setBold(true);
    contactFont.setUnderline(true);
    Label9->setFont(contactFont);
    Label9->setCursor(Qt::PointingHandCursor);
    return aboutPage;
}

// The credit line across the bottom; a click on it switches pages.
void TMainForm::createCreditLine() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    Label1 =
        new ClickLabel(QStringLiteral("Станция тестирования машинистов · о программе"), Panel1);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setCursor(Qt::PointingHandCursor);
    panelLayout->addWidget(Label1);
}
