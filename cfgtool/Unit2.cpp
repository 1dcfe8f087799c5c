/*
 * Builds the progress window of the scrambling command: a caption and a wrapping label for the
 * current theme above a blue bar, and a caption and a counter for the whole bank above a red bar.
 * The window keeps its width. A long theme name adds lines and resizes the window, and both
 * showing and resizing centre it again. showTheme puts zero-width spaces between the characters of
 * any word wider than the label, so word wrap can break that word anywhere. The global
 * CodeProgressForm starts null.
 */
#include "cfgtool/Unit2.h"

#include "cfgtool/ProgressWindow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QVBoxLayout>

TCodeProgressForm* CodeProgressForm = nullptr;

namespace {

constexpr int kClientWidth = 505;
constexpr int kMargin = 8;
constexpr int kLabelGap = 4;
// U+200B is a line-break opportunity with no visible width.
constexpr QChar kZeroWidthSpace(0x200B);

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
    CurLabel->setWordWrap(true);
    CurGauge = progresswindow::gauge(this, "CurGauge", QColor(0, 0, 255));
    Label2 = label(this, "Label2", QStringLiteral("Всего:"));
    AllLabel = label(this, "AllLabel", QStringLiteral("AllLabel"));
    AllGauge = progresswindow::gauge(this, "AllGauge", QColor(255, 0, 0));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(2);
    auto* themeLine = new QHBoxLayout;
    themeLine->setSpacing(kLabelGap);
    themeLine->addWidget(Label1, 0, Qt::AlignTop);
    themeLine->addWidget(CurLabel, 1);
    layout->addLayout(themeLine);
    layout->addWidget(CurGauge);
    layout->addSpacing(5);
    auto* totalLine = new QHBoxLayout;
    totalLine->setSpacing(kLabelGap);
    totalLine->addWidget(Label2);
    totalLine->addWidget(AllLabel, 1);
    layout->addLayout(totalLine);
    layout->addWidget(AllGauge);

    // The theme's name takes the rest of the line up to the right end of the gauges, and as
    // many lines as it needs: the window keeps its width and grows downwards.
    CurLabel->setFixedWidth(kClientWidth - 2 * kMargin - Label1->sizeHint().width() - kLabelGap);
    progresswindow::setUpFrame(this, kClientWidth, 89);
}

void TCodeProgressForm::showEvent(QShowEvent* event) {
    // Centred before it appears, so it is not first shown elsewhere.
    progresswindow::centre(this);
    QDialog::showEvent(event);
}

void TCodeProgressForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only a visible window is centred here. Before it is shown, showEvent does the centring.
    if (isVisible())
        progresswindow::centre(this);
}

void TCodeProgressForm::showTheme(const QString& name) {
    const QFontMetrics metrics(CurLabel->font());
    // Split on single blanks and joined again the same way, so runs of blanks are kept.
    QStringList words = name.split(QLatin1Char(' '));
    for (QString& word : words) {
        // A word that fits is left alone, so normal wrapping at blanks still applies. Only a word
        // measuring, say, 500 pixels in a 400-pixel label gets its breaks.
        if (metrics.horizontalAdvance(word) <= CurLabel->maximumWidth())
            continue;
        QString breakable;
        for (const QChar c : word) {
            if (!breakable.isEmpty())
                breakable += kZeroWidthSpace;
            breakable += c;
        }
        word = breakable;
    }
    CurLabel->setText(words.join(QLatin1Char(' ')));
}
