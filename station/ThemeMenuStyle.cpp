#include "station/ThemeMenuStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

const QStyleOptionMenuItem* headerItem(const QStyleOption* option) {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    return item && item->menuItemType == QStyleOptionMenuItem::DefaultItem ? item : nullptr;
}

QFont boldFont(const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// How much wider the text is in bold than in the item's own face.
int boldExtra(const QFont& font, const QString& text) {
    return QFontMetrics(boldFont(font)).horizontalAdvance(text) -
           QFontMetrics(font).horizontalAdvance(text);
}

// The part after the tab: the right-hand column.
QString rightColumn(const QString& text) {
    const qsizetype tab = text.indexOf(QChar('\t'));
    return tab < 0 ? QString() : text.mid(tab + 1);
}

} // namespace

void ThemeMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const QStyleOptionMenuItem* item = element == CE_MenuItem ? headerItem(option) : nullptr;
    if (!item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Styles draw the right column in the painter's font and the left one in the item's.
    QStyleOptionMenuItem bold(*item);
    bold.font = boldFont(item->font);
    bold.fontMetrics = QFontMetrics(bold.font);
    bold.reservedShortcutWidth += boldExtra(item->font, rightColumn(item->text));
    painter->save();
    painter->setFont(bold.font);
    QProxyStyle::drawControl(element, &bold, painter, widget);
    painter->restore();
}

QSize ThemeMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (const QStyleOptionMenuItem* item = type == CT_MenuItem ? headerItem(option) : nullptr) {
        const QString text = item->text;
        const QFontMetrics metrics(item->font);
        // What bold adds to both columns, and two blanks between them.
        result.rwidth() += boldExtra(item->font, text.left(text.indexOf(QChar('\t')))) +
                           boldExtra(item->font, rightColumn(text)) +
                           2 * metrics.horizontalAdvance(QChar(' '));
    }
    return result;
}
