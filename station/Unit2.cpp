/*
 * Start-up, shutdown and menu actions of the main window. The constructor builds the controls,
 * then FormCreate loads the configuration and asks for a question directory until one holding
 * null.bmp is chosen; cancelling sets endRequested_ and skips the rest. Otherwise it registers the
 * "mash" data source and scans the themes and per-ticket counts. Training runs from the theme menu
 * into TrenForm::setUpTraining, and exams run through Form3 and ComposeTicket into setUpTicket.
 * FormDestroy runs once, from the destructor or before a restart: it removes the data source and
 * saves the configuration only if it was loaded.
 */
#include "station/Unit2.h"

#include "base/Win1251.h"
#include "core/ConfigUnit.h"
#include "core/Ticket.h"
#include "gui/ClickLabel.h"
#include "gui/Dialogs.h"
#include "gui/HoverWatcher.h"
#include "gui/TextConvert.h"
#include "platform/BootShell.h"
#include "platform/DataSources.h"
#include "platform/NativePath.h"
#include "platform/Power.h"
#include "platform/ProgramStart.h"
#include "station/StationClock.h"
#include "station/ThemeMenuStyle.h"
#include "station/Unit1.h"
#include "station/Unit3.h"
#include "station/Unit5.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <filesystem>
#include <stdexcept>

TMainForm* MainForm = nullptr;

const char* const kApplicationTitle = "Программа тестирования машинистов";

namespace {

const char* const kDataSourceName = "mash";

// The cp1251 path is made native, and the error_code overloads turn a failed check into "absent"
// rather than an exception; a directory with that name does not count.
bool fileExists(const std::string& cp1251Path) {
    std::error_code error;
    const std::filesystem::path path = toNativePath(cp1251Path);
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

// Shown in turn by Label9Click, indexed by NoteIndex - 1 while NoteIndex cycles 1 to 4.
const char* const kNotes[4] = {
    "Замечания по вопросам билетов передавайте инструктору по безопасности движения: он "
    "исправит вопрос в банке, и исправление появится при следующем запуске станции.",
    "Если станция повела себя неправильно, запишите, что вы делали перед этим, и сообщите "
    "инструктору депо.",
    "Темы, вопросы и число вопросов в билете настраивает инструктор программой настройки "
    "CfgVintor.",
    "Успешной подготовки и безопасной работы на линии!",
};

} // namespace

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent)
    : QWidget(parent), arguments_(arguments) {
    // The controls exist before FormCreate, which switches Notebook1 and parents dialogs on this
    // window.
    createControls();
    FormCreate(arguments);
}

TMainForm::~TMainForm() {
    // No hover updates while the window is taken apart.
    delete hover_;
    hover_ = nullptr;
    // The destroyed_ guard makes this a no-op when restartWithConfig has already run it.
    FormDestroy();
}

void TMainForm::FormCreate(const QStringList& arguments) {
    Themes.clear();
    QuestionsPerTicket.clear();
    // The system clock seeds its random numbers when it is first asked for.
    StationClock::instance();
    // value(0) is empty when there are no arguments, and ConfigName then keeps its existing value.
    const QString configArgument = arguments.value(0);
    if (!configArgument.isEmpty())
        ConfigName = toCp1251(configArgument);
    try {
        LoadConfig(Config);
        // Set only after LoadConfig returns; an exception leaves it false, and FormDestroy then
        // does not save.
        configLoaded_ = true;
        if (!findQuestionDirectory()) {
            endRequested_ = true;
            return;
        }
        registerDataSource();
        LightPair = 1;
        NoteIndex = 1;
        Notebook1->setCurrentIndex(0);
        SkippedEntries skipped;
        // Entries skipped by both scans are collected in one list and reported in a single
        // warning.
        Themes = ScanThemes(Config.QPath, &skipped);
        const CountScanResult counts = ScanCounts(Config.QPath, Themes);
        QuestionsPerTicket = counts.QuestionsPerTicket;
        // An error from counting is shown, but start-up goes on with whatever counts were
        // returned.
        if (!counts.Error.empty())
            showError(QString::fromStdString(counts.Error));
        // Folders and files of the bank that were left out, and why.
        skipped.insert(skipped.end(), counts.skipped.begin(), counts.skipped.end());
        if (!skipped.empty())
            Dialogs::instance().message(isVisible() ? this : nullptr,
                                        QString::fromStdString(describeSkipped(skipped)),
                                        Dialogs::Icon::Warning);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    }
}

// Asks for the directory until it holds "null.bmp"; false when the user cancels.
bool TMainForm::findQuestionDirectory() {
    // The check appends "null.bmp" directly to QPath, which relies on QPath ending in a separator,
    // as ensured below.
    while (Config.QPath.empty() || !fileExists(Config.QPath + "null.bmp")) {
        const QString startDirectory =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Вопросы"));
        const QString chosen = Dialogs::instance().openFile(
            this, QStringLiteral("Укажите каталог с вопросами"), startDirectory,
            QStringLiteral("null.bmp"), QStringLiteral("null.bmp (null.bmp)"));
        if (chosen.isEmpty())
            return false;
        const QString directory = QFileInfo(chosen).absolutePath();
        std::string qpath;
        // A directory whose name has no cp1251 form is refused, and the dialog opens again.
        if (!toCp1251Path(directory, qpath)) {
            Dialogs::instance().message(
                this,
                QStringLiteral("Путь «%1» содержит символы, которые нельзя сохранить в "
                               "настройке. Выберите каталог с другим именем.")
                    .arg(QDir::toNativeSeparators(directory)),
                Dialogs::Icon::Warning);
            continue;
        }
        // A trailing separator is added when missing, so that the file name can be appended
        // directly, both by the loop check and elsewhere.
        if (qpath.empty() || qpath.back() != kPathSeparator)
            qpath += kPathSeparator;
        Config.QPath = qpath;
    }
    return true;
}

void TMainForm::registerDataSource() {
    // The description is converted to cp1251 like the other attributes; DBQ points the source at
    // the database named by Config.DBAlias.
    const std::string description =
        win1251::fromUtf8("Временная база данных станции тестирования машинистов");
    ConfigDataSource(DataSourceRequest::Add, kAccessDriver,
                     DataSourceAttributes({std::string("DSN=") + kDataSourceName,
                                           "Description=" + description, "DBQ=" + Config.DBAlias}));
}

void TMainForm::FormDestroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    Themes.clear();
    // The data source is removed whether or not the configuration was loaded.
    ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                     DataSourceAttributes({std::string("DSN=") + kDataSourceName}));
    // A configuration that could not be read is not written back: that would replace the
    // stored values by defaults.
    if (!configLoaded_)
        return;
    try {
        SaveConfig(Config);
    } catch (const std::exception& error) {
        showError(
            QStringLiteral("Настройка не сохранена: %1").arg(QString::fromUtf8(error.what())));
    }
}

void TMainForm::showError(const QString& text) {
    Dialogs::instance().message(isVisible() ? this : nullptr, text, Dialogs::Icon::Error);
}

void TMainForm::Button1Click() {
    // The menu is rebuilt on every click, so it shows the current themes, and it opens at the
    // button's top-left corner.
    BuildThemeMenu([this](QAction* item) { DirMenuClick(item); });
    DirMenu->popup(Button1->mapToGlobal(QPoint(0, 0)));
}

void TMainForm::Button2Click() {
    close();
}

// Starts get new codes 1..254, one per theme, only when their number no longer matches.
void TMainForm::drawStartsIfNeeded() {
    // Config.Starts is saved with the configuration by FormDestroy, so the codes drawn here are
    // kept until the number of themes changes.
    if (Config.Starts.size() == QuestionsPerTicket.size())
        return;
    std::string starts;
    for (size_t i = 0; i < QuestionsPerTicket.size(); ++i)
        starts += static_cast<char>(StationClock::instance().random(254) + 1);
    Config.Starts = starts;
}

void TMainForm::Button3Click() {
    if (Form3->exec() != QDialog::Accepted)
        return;
    const int ticketNo = Form3->TicketNo();
    drawStartsIfNeeded();
    const QuestionList ticket = ComposeTicket(Themes, QuestionsPerTicket, Config.Starts, ticketNo);
    // An empty ticket is reported, and the test window is not opened.
    if (ticket.empty()) {
        Dialogs::instance().message(
            this,
            QStringLiteral("В билете № %1 нет ни одного вопроса: во всех темах нет файлов "
                           "вопросов или их доля в билете равна 0 (файл 0.num). Проверьте "
                           "каталог с вопросами.")
                .arg(ticketNo),
            Dialogs::Icon::Warning);
        return;
    }
    TrenForm->setUpTicket(ticket, ticketNo, Form3->TabNo, Form3->ExamineeName,
                          toCp1251(Form3->ExamineeEntry()));
    TrenForm->exec();
}

void TMainForm::SetBootShell(const std::string& value) {
    // The shell entry is written before the restart is requested.
    BootShell::instance().write(value);
    Power::instance().restart();
}

// The station's program file with the arguments of this instance, each arriving whole.
std::string TMainForm::stationCommandLine() const {
    std::vector<std::string> arguments;
    for (const QString& argument : arguments_)
        arguments.push_back(toCp1251(argument));
    return commandLine(toCp1251(QCoreApplication::applicationFilePath()), arguments);
}

// The configuration is written back and the data source removed before the new instance
// starts, so the new one reads what was just saved and keeps its own data source.
void TMainForm::restartWithConfig(const QString& name) {
    FormDestroy();
    std::vector<std::string> arguments;
    if (!name.isEmpty())
        arguments.push_back(toCp1251(name));
    // The new configuration name becomes the first argument, which FormCreate reads as the
    // configuration; an empty name starts the program with no arguments.
    ProgramStart::instance().start(toCp1251(QCoreApplication::applicationFilePath()), arguments);
    QCoreApplication::quit();
}

bool TMainForm::FormClose() {
    // Without a password the window closes without the shutdown dialog.
    if (Config.Password.empty())
        return true;
    // Cancelling the dialog keeps the window open.
    if (BootForm->exec() != QDialog::Accepted)
        return false;
    switch (BootForm->SelectedChoice()) {
    case TBootForm::Choice::Close:
        return true;
    case TBootForm::Choice::RestartNormal:
        // Explorer as the shell gives a normal desktop after the restart, while RestartAsExam
        // writes this station's own command line so that the station starts as the shell.
        SetBootShell("explorer.exe");
        return true;
    case TBootForm::Choice::RestartAsExam:
        SetBootShell(stationCommandLine());
        return true;
    case TBootForm::Choice::RestartWithConfig:
        // The application ends when its message loop finishes; the window is not closed here.
        restartWithConfig(BootForm->ChosenConfig());
        return false;
    case TBootForm::Choice::SwitchOff:
        Power::instance().switchOff();
        return true;
    }
    // Any choice not listed above keeps the window open.
    return false;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::BuildThemeMenu(const MenuHandler& handler) {
    // Deleting the old menu also deletes its actions and its style, both of which are its
    // children.
    delete DirMenu;
    DirMenu = new QMenu(this);
    DirMenu->setObjectName("DirMenu");
    auto* look = new ThemeMenuStyle;
    look->setParent(DirMenu);
    DirMenu->setStyle(look);
    // The header row is the default action and has no triggered connection, so choosing it does
    // nothing.
    QAction* header = DirMenu->addAction(QStringLiteral("Выберите тему:\tВсего вопросов"));
    DirMenu->setDefaultAction(header);
    DirMenu->addSeparator();
    for (size_t index = 0; index < Themes.size(); ++index) {
        const Theme& theme = Themes[index];
        // "&" in a theme name is shown as it is, not taken for a menu accelerator.
        QString caption = fromCp1251(theme.Name).replace('&', QStringLiteral("&&"));
        caption += '\t' + QString::number(theme.Questions.size());
        QAction* item = DirMenu->addAction(caption);
        // The theme's index is stored on the action and read back by DirMenuClick.
        item->setData(static_cast<int>(index));
        // A theme without questions is listed but cannot be chosen.
        item->setEnabled(!theme.Questions.empty());
        // The handler and the action are captured by value, so each action passes itself to the
        // handler.
        connect(item, &QAction::triggered, this, [handler, item] { handler(item); });
    }
}

void TMainForm::DirMenuClick(QAction* item) {
    const int index = item->data().toInt();
    // An index outside Themes is ignored.
    if (index < 0 || index >= static_cast<int>(Themes.size()))
        return;
    TrenForm->setUpTraining(Themes[index]);
    TrenForm->exec();
}

void TMainForm::HighlightIfHovered(QPushButton* button, const QPoint& cursorPos) {
    // Only the button itself under the cursor counts, and a hidden button is never highlighted.
    const bool hovered = button->isVisible() && QApplication::widgetAt(cursorPos) == button;
    QFont font = button->font();
    font.setBold(hovered);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText,
                     hovered ? palette.color(QPalette::Active, QPalette::Highlight) : Qt::black);
    button->setPalette(palette);
}

void TMainForm::highlightMenuButtons(const QPoint& cursorPos) {
    // Button2 is hidden, so it always stays black and not bold.
    for (QPushButton* button : {Button1, Button3, Button2})
        HighlightIfHovered(button, cursorPos);
}

// Label1 changes colour on every tick, and the About lines change only while page 1 is shown.
void TMainForm::Timer1Timer() {
    StationClock& clock = StationClock::instance();
    const auto randomColour = [&clock] {
        const int red = clock.random(255);
        const int green = clock.random(255);
        const int blue = clock.random(255);
        return QColor(red, green, blue);
    };
    const auto setColour = [](QWidget* widget, const QColor& colour) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, colour);
        widget->setPalette(palette);
    };
    setColour(Label1, randomColour());
    if (Notebook1->currentIndex() != 1)
        return;
    for (QLabel* line : aboutLines_) {
        const int tag = line->property("tag").toInt();
        // Tags 1 to 4 are paired with 5 to 8: for LightPair 2, the lines tagged 2 and 6 get random
        // colours and the rest are black.
        const bool lit = tag == LightPair || tag == LightPair + 4;
        setColour(line, lit ? randomColour() : QColor(Qt::black));
    }
    // LightPair cycles 1, 2, 3, 4, 1: for example, 4 % 4 + 1 is 1.
    LightPair = LightPair % 4 + 1;
}

void TMainForm::Label1Click() {
    // Switches between the menu page and the About page.
    Notebook1->setCurrentIndex(1 - Notebook1->currentIndex());
}

void TMainForm::Label9Click() {
    Dialogs::instance().message(this, QString::fromUtf8(kNotes[NoteIndex - 1]),
                                Dialogs::Icon::Information);
    // NoteIndex cycles 1 to 4, like LightPair.
    NoteIndex = NoteIndex % 4 + 1;
}

void TMainForm::Notebook1PageChanged(int page) {
    setWindowTitle(page == 1 ? QStringLiteral("О программе")
                             : QString::fromUtf8(kApplicationTitle));
}

bool TMainForm::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    // Esc is accepted and swallowed; every other key goes on to QWidget's handler.
    event->accept();
    return true;
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}
