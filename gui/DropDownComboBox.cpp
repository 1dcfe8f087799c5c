/*
 * Widens the list before it opens so the longest entry shows whole. The width is the widest item
 * text plus style margins, a fixed allowance and a scroll bar, never narrower than the box.
 */
#include "gui/DropDownComboBox.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

void DropDownComboBox::showPopup() {
    emit droppingDown();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
    const int margins = 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 16 +
                        view()->verticalScrollBar()->sizeHint().width();
    view()->setMinimumWidth(std::max(width(), widest + margins));
    QComboBox::showPopup();
}
