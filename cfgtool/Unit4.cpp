#include "cfgtool/Unit4.h"

#include "cfgtool/ProgressWindow.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TProgressForm* ProgressForm = nullptr;

namespace {

// A sunken text box showing one line.
QLabel* sunkenBox(QWidget* parent, const char* objectName) {
    auto* box = new QLabel(parent);
    box->setObjectName(objectName);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setMinimumWidth(360);
    return box;
}

// The text broken into lines no wider than width, after a path separator or at a blank where
// the line has one, else where the width ends: a long path is shown whole, and the window
// stays narrower than the screen.
QString brokenToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QString result;
    QString line;
    qsizetype breakAt = -1; // in line: where the next line may start
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
            const qsizetype cut = breakAt > 0 ? breakAt : line.size();
            result += line.left(cut) + QLatin1Char('\n');
            line = line.mid(cut);
            breakAt = -1;
        }
        line += c;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(' '))
            breakAt = line.size();
    }
    return result + line;
}

} // namespace

TProgressForm::TProgressForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ProgressForm");
    setWindowTitle(QStringLiteral("Подготовка вопросов..."));

    FileLabel = sunkenBox(this, "FileLabel");
    NumLabel = sunkenBox(this, "NumLabel");
    Gauge = progresswindow::gauge(this, "Gauge", QColor(0, 0, 255));
    Gauge->setMinimum(1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(QStringLiteral("Файл с результатами"), this), 0, 0);
    layout->addWidget(FileLabel, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Текущее действие"), this), 1, 0);
    layout->addWidget(NumLabel, 1, 1);
    layout->addWidget(Gauge, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    progresswindow::setUpFrame(this, 506, 94);
}

void TProgressForm::showEvent(QShowEvent* event) {
    progresswindow::centre(this);
    QDialog::showEvent(event);
}

void TProgressForm::setFileText(const QString& text) {
    const QScreen* screen = this->screen();
    const int width = screen ? screen->availableGeometry().width() * 3 / 4 - 200 : 800;
    FileLabel->setText(brokenToWidth(text, FileLabel->fontMetrics(), qMax(width, 360)));
    FileLabel->setToolTip(text);
}

void TProgressForm::setStepText(const QString& text) {
    NumLabel->setText(text);
}

void TProgressForm::setGauge(int maximum, int position) {
    Gauge->setMaximum(maximum);
    Gauge->setValue(position);
}
