#include "station/Unit2.h"

#include "base/Win1251.h"
#include "core/ConfigUnit.h"
#include "gui/ClickLabel.h"
#include "gui/Dialogs.h"
#include "gui/HoverWatcher.h"
#include "gui/TextConvert.h"
#include "platform/DataSources.h"
#include "platform/NativePath.h"
#include "station/StationClock.h"
#include "station/Unit1.h"

#include <QAction>
#include <QApplication>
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

bool fileExists(const std::string& cp1251Path) {
    std::error_code error;
    const std::filesystem::path path = toNativePath(cp1251Path);
    return std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error);
}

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

TMainForm::TMainForm(const QStringList& arguments, QWidget* parent) : QWidget(parent) {
    CreateControls();
    FormCreate(arguments);
}

TMainForm::~TMainForm() {
    // No hover updates while the window is taken apart.
    delete hover_;
    hover_ = nullptr;
    FormDestroy();
}

void TMainForm::FormCreate(const QStringList& arguments) {
    Themes.clear();
    QuestionsPerTicket.clear();
    // The system clock seeds its random numbers when it is first asked for.
    StationClock::instance();
    const QString configArgument = arguments.value(0);
    if (!configArgument.isEmpty())
        ConfigName = toCp1251(configArgument);
    try {
        LoadConfig(Config);
        configLoaded_ = true;
        if (!FindQuestionDirectory()) {
            endRequested_ = true;
            return;
        }
        RegisterDataSource();
        LightPair = 1;
        NoteIndex = 1;
        Notebook1->setCurrentIndex(0);
        SkippedEntries skipped;
        Themes = ScanThemes(Config.QPath, &skipped);
        const CountScanResult counts = ScanCounts(Config.QPath, Themes);
        QuestionsPerTicket = counts.QuestionsPerTicket;
        if (!counts.Error.empty())
            ShowError(QString::fromStdString(counts.Error));
        // Folders and files of the bank that were left out, and why.
        skipped.insert(skipped.end(), counts.skipped.begin(), counts.skipped.end());
        if (!skipped.empty())
            Dialogs::instance().message(isVisible() ? this : nullptr,
                                        QString::fromStdString(describeSkipped(skipped)),
                                        Dialogs::Icon::Warning);
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

// Asks for the directory until it holds "null.bmp"; false when the user cancels.
bool TMainForm::FindQuestionDirectory() {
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
        if (!fromNativePath(std::filesystem::path(directory.toStdU16String()), qpath)) {
            Dialogs::instance().message(
                this,
                QStringLiteral("Путь «%1» содержит символы, которые нельзя сохранить в "
                               "настройке. Выберите каталог с другим именем.")
                    .arg(QDir::toNativeSeparators(directory)),
                Dialogs::Icon::Warning);
            continue;
        }
        if (qpath.empty() || qpath.back() != kPathSeparator)
            qpath += kPathSeparator;
        Config.QPath = qpath;
    }
    return true;
}

void TMainForm::RegisterDataSource() {
    const std::string description =
        win1251::fromUtf8("Временная база данных станции тестирования машинистов");
    ConfigDataSource(DataSourceRequest::Add, kAccessDriver,
                     DataSourceAttributes({std::string("DSN=") + kDataSourceName,
                                           "Description=" + description, "DBQ=" + Config.DBAlias}));
}

void TMainForm::FormDestroy() {
    Themes.clear();
    ConfigDataSource(DataSourceRequest::Remove, kAccessDriver,
                     DataSourceAttributes({std::string("DSN=") + kDataSourceName}));
    // A configuration that could not be read is not written back: that would replace the
    // stored values by defaults.
    if (!configLoaded_)
        return;
    try {
        SaveConfig(Config);
    } catch (const std::exception& error) {
        ShowError(
            QStringLiteral("Настройка не сохранена: %1").arg(QString::fromUtf8(error.what())));
    }
}

void TMainForm::ShowError(const QString& text) {
    Dialogs::instance().message(isVisible() ? this : nullptr, text, Dialogs::Icon::Error);
}

void TMainForm::Button1Click() {
    BuildThemeMenu([this](QAction* item) { DirMenuClick(item); });
    DirMenu->popup(Button1->mapToGlobal(QPoint(0, 0)));
}

void TMainForm::Button2Click() {
    close();
}

void TMainForm::BuildThemeMenu(const MenuHandler& handler) {
    delete DirMenu;
    DirMenu = new QMenu(this);
    DirMenu->setObjectName("DirMenu");
    QAction* header = DirMenu->addAction(QStringLiteral("Выберите тему:\tВсего вопросов"));
    DirMenu->setDefaultAction(header);
    DirMenu->addSeparator();
    for (size_t index = 0; index < Themes.size(); ++index) {
        const Theme& theme = Themes[index];
        // "&" in a theme name is shown as it is, not taken for a menu accelerator.
        QString caption = fromCp1251(theme.Name).replace('&', QStringLiteral("&&"));
        caption += '\t' + QString::number(theme.Questions.size());
        QAction* item = DirMenu->addAction(caption);
        item->setData(static_cast<int>(index));
        item->setEnabled(!theme.Questions.empty());
        connect(item, &QAction::triggered, this, [handler, item] { handler(item); });
    }
}

void TMainForm::DirMenuClick(QAction* item) {
    const int index = item->data().toInt();
    if (index < 0 || index >= static_cast<int>(Themes.size()))
        return;
    const Theme& theme = Themes[index];
    TrenForm->Questions = theme.Questions;
    TrenForm->IsTicket = false;
    TrenForm->TabNo = -1;
    TrenForm->setWindowTitle(QStringLiteral("Тренинг по теме \"%1\"").arg(fromCp1251(theme.Name)));
    TrenForm->SetCloseBox(true);
    TrenForm->exec();
}

void TMainForm::HighlightIfHovered(QPushButton* button, const QPoint& cursorPos) {
    const bool hovered = button->isVisible() && QApplication::widgetAt(cursorPos) == button;
    QFont font = button->font();
    font.setBold(hovered);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText,
                     hovered ? palette.color(QPalette::Active, QPalette::Highlight) : Qt::black);
    button->setPalette(palette);
}

void TMainForm::HighlightMenuButtons(const QPoint& cursorPos) {
    for (QPushButton* button : {Button1, Button3, Button2})
        HighlightIfHovered(button, cursorPos);
}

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
    for (QLabel* line : AboutLines) {
        const int tag = line->property("tag").toInt();
        const bool lit = tag == LightPair || tag == LightPair + 4;
        setColour(line, lit ? randomColour() : QColor(Qt::black));
    }
    LightPair = LightPair % 4 + 1;
}

void TMainForm::Label1Click() {
    Notebook1->setCurrentIndex(1 - Notebook1->currentIndex());
}

void TMainForm::Label9Click() {
    Dialogs::instance().message(this, QString::fromUtf8(kNotes[NoteIndex - 1]),
                                Dialogs::Icon::Information);
    NoteIndex = NoteIndex % 4 + 1;
}

void TMainForm::Notebook1PageChanged(int page) {
    setWindowTitle(page == 1 ? QStringLiteral("О программе")
                             : QString::fromUtf8(kApplicationTitle));
}

bool TMainForm::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    event->accept();
    return true;
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event))
        QWidget::keyPressEvent(event);
}
