// Converting the whole question bank in place from the settings window: EnDeBtnClick, CodeTheme.
#include "cfgtool/Unit1.h"
#include "cfgtool/Unit2.h"
#include "core/BankScramble.h"
#include "gui/TextConvert.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The window state of a running command: the wait cursor, the settings window disabled and the
// progress window shown. All of it is undone when the command ends, also by an error.
class BusyState {
public:
    BusyState(QWidget* settings, QWidget* progress) : settings_(settings), progress_(progress) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        settings_->setEnabled(false);
        progress_->show();
    }
    ~BusyState() {
        progress_->hide();
        QGuiApplication::restoreOverrideCursor();
        settings_->setEnabled(true);
    }
    BusyState(const BusyState&) = delete;
    BusyState& operator=(const BusyState&) = delete;

private:
    QWidget* settings_;
    QWidget* progress_;
};

} // namespace

void TForm1::EnDeBtnClick(QObject* Sender) {
    const int direction = Sender == EnBtn ? 1 : -1;
    TCodeProgressForm& progress = *CodeProgressForm;
    progress.setWindowTitle(direction == 1 ? QStringLiteral("Процесс шифрования...")
                                           : QStringLiteral("Процесс дешифрования..."));
    QString failure;
    {
        const BusyState busy(this, &progress);
        try {
            ScanThemes();
            progress.AllGauge->setMaximum(static_cast<int>(CountQuestionFiles(Themes)));
            progress.AllGauge->setValue(0);
            progress.AllLabel->setText(QStringLiteral("0 из %1").arg(progress.AllGauge->maximum()));
            for (size_t p = 0; p < Themes.size(); ++p) {
                progress.CurGauge->setMaximum(static_cast<int>(Themes[p].Questions.size()));
                progress.CurGauge->setValue(0);
                progress.showTheme(fromCp1251(Themes[p].Name));
                CodeTheme(static_cast<int>(p), direction);
            }
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    // Shown once the window is usable again, so that the message is not under the progress
    // window and its cursor.
    if (!failure.isEmpty())
        showError(failure);
}

void TForm1::CodeTheme(int p, int direction) {
    TCodeProgressForm& progress = *CodeProgressForm;
    ScrambleThemeFiles(Themes[static_cast<size_t>(p)], direction, [&](size_t doneInTheme) {
        progress.CurGauge->setValue(static_cast<int>(doneInTheme));
        progress.AllGauge->setValue(progress.AllGauge->value() + 1);
        progress.AllLabel->setText(QStringLiteral("%1 из %2")
                                       .arg(progress.AllGauge->value())
                                       .arg(progress.AllGauge->maximum()));
        QCoreApplication::processEvents();
    });
}
