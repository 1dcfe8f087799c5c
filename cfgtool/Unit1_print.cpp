// The question printout: its pop-up menu, the assembly of a theme's questions and the output.
#include "cfgtool/DocumentPrinter.h"
#include "cfgtool/Unit1.h"
#include "cfgtool/Unit4.h"
#include "core/ConfigUnit.h"
#include "core/Printout.h"
#include "core/Rtf.h"
#include "gui/Dialogs.h"
#include "gui/DocumentOpener.h"
#include "gui/TextConvert.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <filesystem>

namespace {

// The values of OutputAction. PrintOptionClick cycles them 1→2→3→1, so they must stay consecutive
// from 1.
enum OutputActions { kSave = 1, kOpen = 2, kPrint = 3 };
// Each option row's number is stored as its action data and passed to PrintOptionClick. kVariants
// is 1, and the rest follow it.
enum PrintOptions { kVariants = 1, kAnswers, kReferences, kFileNames, kAction };

QString yesNo(bool on) {
    return on ? QStringLiteral("Да") : QStringLiteral("Нет");
}

// Any value other than kSave and kPrint is shown as "open".
QString actionName(int action) {
    switch (action) {
    case kSave:
        return QStringLiteral("сохранить");
    case kPrint:
        return QStringLiteral("распечатать");
    default:
        return QStringLiteral("открыть");
    }
}

// A theme name as the left column of a menu caption: "&" would mark a mnemonic and a tab
// would start the right-hand column.
QString menuText(QString text) {
    // For example, "A\tB & C" becomes "A B && C", which the menu shows as "A B & C" in the left
    // column.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

// The settings window while the printout is assembled: disabled, with the wait cursor; back
// as it was, with the progress window hidden, however the assembly ends.
class BusyWindow {
public:
    explicit BusyWindow(QWidget* window) : window_(window) {
        window_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Also hides the global ProgressForm, which the constructor does not show. The caller shows it
    // once the guard exists.
    ~BusyWindow() {
        window_->setEnabled(true);
        ProgressForm->hide();
        // repaint draws at once, so the window does not go on looking disabled until the next pass
        // of the event loop.
        window_->repaint();
        QApplication::restoreOverrideCursor();
    }
    // Not copyable: a copy would re-enable the window and restore the cursor a second time.
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    QWidget* window_;
};

} // namespace

void TForm1::Button4Click() {
    // Rescans before building the menu, so the question counts match the bank at the moment of the
    // click.
    ScanThemes();
    ShowPrintMenu();
}

void TForm1::ShowPrintMenu() {
    BuildPrintMenu();
    // Opens at Button4's top-left corner, mapped to global coordinates.
    PrintMenu->popup(Button4->mapToGlobal(QPoint(0, 0)));
}

// Items run their handlers once the menu has closed, so a handler may free and rebuild it.
void TForm1::BuildPrintMenu() {
    // The menu is rebuilt on every show, so option captions display their current values. Deleting
    // the null pointer on the first call does nothing.
    delete PrintMenu;
    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName("PrintMenu");

    QAction* header = PrintMenu->addAction(QStringLiteral("Выберите тему:\tВсего вопросов"));
    // Being the default action, the header is drawn in bold. It has no handler.
    PrintMenu->setDefaultAction(header);
    PrintMenu->addSeparator();
    // A theme name wider than the screen leaves room for is shortened in the middle and shown
    // whole in the item's tip, so the menu stays on the screen.
    PrintMenu->setToolTipsVisible(true);
    const QFontMetrics metrics(PrintMenu->font());
    const QScreen* screen = Button4->screen();
    // The screen width less 200 pixels, or 1000 when the button has no screen. For example, 1920
    // gives 1720.
    const int room = screen ? screen->availableGeometry().width() - 200 : 1000;
    for (size_t index = 0; index < Themes.size(); ++index) {
        const Theme& theme = Themes[index];
        // Theme names are kept in Windows-1251 and converted only for display.
        const QString name = fromCp1251(theme.Name);
        const QString shown = metrics.horizontalAdvance(name) > room
                                  ? metrics.elidedText(name, Qt::ElideMiddle, room)
                                  : name;
        QAction* item = PrintMenu->addAction(menuText(shown) + QLatin1Char('\t') +
                                             QString::number(theme.Questions.size()));
        if (shown != name)
            item->setToolTip(name);
        item->setData(static_cast<int>(index));
        // Themes without questions are listed but cannot be chosen.
        item->setEnabled(!theme.Questions.empty());
        // Queued, so the handler runs after the menu has closed. The index is captured rather than
        // a reference, and PrintThemeClick checks it again.
        connect(
            item, &QAction::triggered, this,
            [this, index] { PrintThemeClick(static_cast<int>(index)); }, Qt::QueuedConnection);
    }
    PrintMenu->addSeparator();

    const std::pair<int, QString> options[] = {
        {kVariants, QStringLiteral("С ответами:\t") + yesNo(WithVariants)},
        {kAnswers, QStringLiteral("С правильными ответами:\t") + yesNo(WithAnswers)},
        {kReferences, QStringLiteral("Со ссылками на документы:\t") + yesNo(WithReferences)},
        {kFileNames, QStringLiteral("С именем файла:\t") + yesNo(WithFileNames)},
        {kAction, QStringLiteral("Требуемое действие:\t") + actionName(OutputAction)},
    };
    for (const auto& [number, caption] : options) {
        QAction* item = PrintMenu->addAction(caption);
        item->setData(number);
        connect(
            item, &QAction::triggered, this, [this, number] { PrintOptionClick(number); },
            Qt::QueuedConnection);
    }
}

// Flips one flag, or cycles OutputAction by n % 3 + 1 (1→2, 2→3, 3→1). It then reopens the menu,
// so several options can be changed in a row. An unknown number returns without reopening.
void TForm1::PrintOptionClick(int number) {
    switch (number) {
    case kVariants:
        WithVariants = !WithVariants;
        break;
    case kAnswers:
        WithAnswers = !WithAnswers;
        break;
    case kReferences:
        WithReferences = !WithReferences;
        break;
    case kFileNames:
        WithFileNames = !WithFileNames;
        break;
    case kAction:
        OutputAction = OutputAction % 3 + 1;
        break;
    default:
        return;
    }
    ShowPrintMenu();
}

void TForm1::PrintThemeClick(int index) {
    // Guards against an index from a menu built before Themes changed.
    if (index < 0 || index >= static_cast<int>(Themes.size()))
        return;
    const Theme theme = Themes[static_cast<size_t>(index)]; // kept while events are processed
    const QString name = fromCp1251(theme.Name);
    const int count = static_cast<int>(theme.Questions.size());
    // Read once, so the output step below matches the file name chosen here.
    const int action = OutputAction;

    QString fileName;
    if (action == kPrint) {
        // Printing writes no file. The progress window shows a title in place of a path.
        fileName = QStringLiteral("Печать вопросов по теме ") + name;
    } else {
        fileName = Dialogs::instance().saveFile(this, QString(), fromCp1251Path(Config.QPath),
                                                QStringLiteral("Вопросы по теме ") + name +
                                                    QStringLiteral(".rtf"),
                                                QStringLiteral("Файлы RTF (*.rtf)"));
        // A cancelled dialog ends the command before the window is made busy.
        if (fileName.isEmpty())
            return;
        // A name typed without an extension gets ".rtf". A name with any other extension keeps it.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".rtf");
    }

    QString failure;
    {
        // The guard's scope closes before the error report and the output step. The window is
        // therefore usable again on every path, including an exception thrown inside the block.
        const BusyWindow busy(this);
        ProgressForm->setFileText(fileName);
        ProgressForm->setStepText(QStringLiteral("Подготовка..."));
        ProgressForm->setGauge(count, 1);
        ProgressForm->show();
        try {
            // RichEdit collects the printout: started for the theme here, one question appended by
            // each AddQuestion, then saved as RTF or printed.
            startPrintout(RichEdit, theme.Name);
            // AddQuestion reads both the question list and the loader from these members, so they
            // must be set before the loop. printQuest_ is reset after the loop, also after an
            // error.
            printQuestions_ = theme.Questions;
            printQuest_.emplace();
            for (int n = 1; n <= count; ++n) {
                ProgressForm->setStepText(
                    QStringLiteral("Подготовка вопроса %1 / %2").arg(n).arg(count));
                ProgressForm->setGauge(count, n);
                // Lets the progress window repaint between questions.
                QCoreApplication::processEvents();
                AddQuestion(n);
            }
        } catch (const std::exception& error) {
            failure = QStringLiteral("Вопросы по теме «%1» не подготовлены: %2")
                          .arg(name, QString::fromUtf8(error.what()));
        }
        printQuest_.reset();
        // The RTF is written only when preparing succeeded and the action needs a file.
        if (failure.isEmpty() && action != kPrint) {
            ProgressForm->setStepText(QStringLiteral("Сохранение файла..."));
            try {
                writeFileAtomically(std::filesystem::path(fileName.toStdU16String()),
                                    toRtf(RichEdit));
            } catch (const std::exception& error) {
                failure = QStringLiteral("Файл с вопросами не сохранён: %1")
                              .arg(QString::fromUtf8(error.what()));
            }
        }
    }
    // Told once the window is usable again, so the message box is not shown over a disabled
    // window with the wait cursor.
    if (!failure.isEmpty()) {
        showError(failure);
        return;
    }
    // Opening and printing come after the guard has ended, so the print dialog appears over a
    // usable window.
    if (action == kOpen)
        DocumentOpener::instance().open(fileName);
    else if (action == kPrint)
        printRichEdit(name);
}

// N counts from 1. The file name in the printout comes from entry N − 1, and only when
// WithFileNames is on; otherwise it is empty.
void TForm1::AddQuestion(int N) {
    printQuest_->Load(printQuestions_, N, true);
    const PrintoutOptions options{WithVariants, WithAnswers, WithReferences, WithFileNames};
    const std::string fileName = WithFileNames
                                     ? printoutFileName(printQuestions_[static_cast<size_t>(N - 1)])
                                     : std::string();
    appendPrintoutQuestion(RichEdit, *printQuest_, N, fileName, options);
}

void TForm1::printRichEdit(const QString& theme) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Вопросы по теме ") + theme);
    // A cancelled print dialog returns without a message.
    if (!Dialogs::instance().print(this, printer))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool printed = printDocument(RichEdit, printer);
    QApplication::restoreOverrideCursor();
    if (!printed)
        showError(
            QStringLiteral("Вопросы по теме «%1» не напечатаны: принтер недоступен.").arg(theme));
}
