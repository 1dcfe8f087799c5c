#include "cfgtool/Unit2.h"

#include "cfgtool/ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TCodeProgressForm* CodeProgressForm = nullptr;

namespace {

QLabel* label(QWidget* parent, const char* objectName, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    return label;
}

} // namespace

TCodeProgressForm::TCodeProgressForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CodeProgressForm");
    setWindowTitle(QStringLiteral("Процесс"));

    Label1 = label(this, "Label1", QStringLiteral("Текущая тема:"));
    CurLabel = label(this, "CurLabel", QStringLiteral("CurLabel"));
    CurGauge = progresswindow::gauge(this, "CurGauge", QColor(0, 0, 255));
    Label2 = label(this, "Label2", QStringLiteral("Всего:"));
    AllLabel = label(this, "AllLabel", QStringLiteral("AllLabel"));
    AllGauge = progresswindow::gauge(this, "AllGauge", QColor(255, 0, 0));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(2);
    auto* themeLine = new QHBoxLayout;
    themeLine->addWidget(Label1);
    themeLine->addWidget(CurLabel, 1);
    layout->addLayout(themeLine);
    layout->addWidget(CurGauge);
    layout->addSpacing(5);
    auto* totalLine = new QHBoxLayout;
    totalLine->addWidget(Label2);
    totalLine->addWidget(AllLabel, 1);
    layout->addLayout(totalLine);
    layout->addWidget(AllGauge);

    progresswindow::setUpFrame(this, 505, 89);
}

void TCodeProgressForm::showEvent(QShowEvent* event) {
    progresswindow::centre(this);
    QDialog::showEvent(event);
}
