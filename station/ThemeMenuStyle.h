// The look of the theme menu: its default item, the header, bold in both of its columns.
#pragma once

#include <QProxyStyle>

// A menu's own measure of an item takes its normal face, and most styles set only the left
// column of the default item bold. Here both columns of the default item are bold and its row
// is widened by what bold adds, so the columns stay apart even when the header is the menu's
// only item.
class ThemeMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
