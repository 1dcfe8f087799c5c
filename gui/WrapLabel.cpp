/*
 * A word-wrapping plain-text label that lays out and paints its own lines with QTextLayout. layOut
 * is the single source of breaks for sizing, painting and lines(). With setBoldReserved, breaks
 * are measured in the bold face while painting uses the regular font, so toggling bold keeps the
 * lines unchanged.
 */
#include "gui/WrapLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

// The height-for-width policy makes layouts ask heightForWidth instead of using a fixed height.
WrapLabel::WrapLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Does nothing when unchanged. Otherwise the size hint may change, so the layout and the painting
// are both refreshed.
void WrapLabel::setBoldReserved(bool reserved) {
    if (boldReserved_ == reserved)
        return;
    boldReserved_ = reserved;
    updateGeometry();
    update();
}

QFont WrapLabel::layoutFont() const {
    QFont face = font();
    if (boldReserved_)
        face.setBold(true);
    return face;
}

// Line breaks of the text become the layout's own line separators.
QString WrapLabel::layoutText() const {
    QString shown = text();
    shown.replace(QChar('\n'), QChar::LineSeparator);
    return shown;
}

int WrapLabel::horizontalMargins() const {
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right();
}

int WrapLabel::verticalMargins() const {
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom();
}

// Each line records start, length, top and ascent. A width below one is raised to one so that
// layout still terminates, and the total height is returned through the pointer.
QList<WrapLabel::Line> WrapLabel::layOut(int textWidth, qreal* height) const {
    QTextLayout layout(layoutText(), layoutFont());
    QTextOption option;
    // Words longer than the width are broken anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<Line> lines;
    qreal top = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, textWidth));
        line.setPosition(QPointF(0, top));
        lines.append(Line{line.textStart(), line.textLength(), top, line.ascent()});
        top += line.height();
    }
    layout.endLayout();
    *height = top;
    return lines;
}

QStringList WrapLabel::lines() const {
    qreal height = 0;
    const QString shown = layoutText();
    QStringList result;
    for (const Line& line : layOut(contentsRect().width(), &height))
        result << shown.mid(line.start, line.length).remove(QChar::LineSeparator);
    return result;
}

bool WrapLabel::hasHeightForWidth() const {
    return true;
}

// For example, width 200 with margins 4 and 4 lays out at 192. Two lines of 15.4 give 30.8, which
// ceil makes 31, plus the vertical margins.
int WrapLabel::heightForWidth(int width) const {
    qreal height = 0;
    layOut(width - horizontalMargins(), &height);
    return int(std::ceil(height)) + verticalMargins();
}

QSize WrapLabel::sizeHint() const {
    // Uses the current width, so the hint follows resizes, but never narrower than the minimum
    // hint.
    const int width = qMax(this->width(), minimumSizeHint().width());
    return QSize(width, heightForWidth(width));
}

// Any width will do: the text takes as many lines as it needs.
QSize WrapLabel::minimumSizeHint() const {
    const QFontMetrics metrics(layoutFont());
    return QSize(metrics.averageCharWidth() * 4 + horizontalMargins(),
                 metrics.height() + verticalMargins());
}

// Each line of the layout drawn in the label's own font, so a regular text keeps the breaks
// of its bold face.
void WrapLabel::paintEvent(QPaintEvent* event) {
    // QFrame only draws the frame; QLabel's own text drawing is skipped.
    QFrame::paintEvent(event);
    const QRect area = contentsRect();
    qreal height = 0;
    const QList<Line> lines = layOut(area.width(), &height);
    qreal top = area.top();
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    // Top alignment is the default. A text taller than the area starts at the top whichever
    // alignment is set.
    if (vertical & Qt::AlignVCenter)
        top += qMax(0.0, (area.height() - height) / 2);
    else if (vertical & Qt::AlignBottom)
        top += qMax(0.0, area.height() - height);

    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QString shown = layoutText();
    for (const Line& line : lines) {
        const QString part = shown.mid(line.start, line.length).remove(QChar::LineSeparator);
        painter.drawText(QPointF(area.left(), top + line.top + line.ascent), part);
    }
}
