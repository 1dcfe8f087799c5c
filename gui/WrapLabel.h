// A word-wrapped text line that can keep the lines of its bold face, so turning bold moves no word.
#pragma once

#include "gui/ClickLabel.h"

#include <QStringList>

class QTextLayout;

// The text is broken at word boundaries, and inside a word only where the word alone is wider
// than the line; it is drawn left-aligned, at the top or centred vertically as the alignment
// says. With the bold face reserved, the lines and the height are those of the text set bold
// whatever the font's weight, so a line that turns bold under the cursor keeps its place.
// The height for a width is that of all its lines: in a layout or a scroll area it is as tall
// as its text.
class WrapLabel : public ClickLabel {
    Q_OBJECT
public:
    explicit WrapLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setBoldReserved(bool reserved);
    bool boldReserved() const { return boldReserved_; }

    // The text's lines as laid out at the present width.
    QStringList lines() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line {
        int start;
        int length;
        qreal top;
        qreal ascent;
    };
    QFont layoutFont() const;
    // The text's lines at a text width, and their total height.
    QList<Line> layOut(int textWidth, qreal* height) const;
    QString layoutText() const;
    int horizontalMargins() const;
    int verticalMargins() const;

    bool boldReserved_ = false;
};
