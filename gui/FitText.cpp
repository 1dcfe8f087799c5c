#include "gui/FitText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <functional>

namespace {

// The largest size from `pixels` down at which `fits` holds; the font is set to it.
void shrink(QWidget* control, int pixels, const std::function<bool(const QFont&)>& fits) {
    QFont font = control->font();
    for (int size = qMax(1, pixels); size >= 1; --size) {
        font.setPixelSize(size);
        if (size == 1 || fits(font))
            break;
    }
    if (font != control->font())
        control->setFont(font);
}

bool labelFits(const QLabel* label, const QFont& font) {
    const QFontMetrics metrics(font);
    const QRect room = label->contentsRect();
    const int inner = room.width() - 2 * label->margin() - qMax(0, label->indent());
    const QString text = label->text();
    int width = 0;
    for (const QString& line : text.split(QChar('\n')))
        width = qMax(width, metrics.horizontalAdvance(line));
    const int height = metrics.height() * int(text.count(QChar('\n')) + 1);
    // A blank's width to spare keeps a centred text off the edges.
    return width + metrics.horizontalAdvance(QChar(' ')) <= inner &&
           height <= room.height() - 2 * label->margin();
}

// A caption needs its own width plus the style's button margin and frame on either side.
bool buttonFits(const QAbstractButton* button, const QFont& font) {
    const QFontMetrics metrics(font);
    const QStyle* style = button->style();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return metrics.horizontalAdvance(button->text()) + margin + frame <= button->width() &&
           metrics.height() + frame <= button->height();
}

} // namespace

void fitText(QLabel* label, int pixels) {
    shrink(label, pixels, [label](const QFont& font) { return labelFits(label, font); });
}

void fitText(QAbstractButton* button, int pixels) {
    shrink(button, pixels, [button](const QFont& font) { return buttonFits(button, font); });
}
