#include "cfgtool/Unit4.h"

#include "cfgtool/ProgressWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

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
    FileLabel->setText(text);
}

void TProgressForm::setStepText(const QString& text) {
    NumLabel->setText(text);
}

void TProgressForm::setGauge(int maximum, int position) {
    Gauge->setMaximum(maximum);
    Gauge->setValue(position);
}
