#include "gui/VerticalScrollArea.h"

#include <QCoreApplication>
#include <QLayout>

VerticalScrollArea::VerticalScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false); // set by setWidget
}

void VerticalScrollArea::contentChanged() {
    QWidget* content = widget();
    if (QLayout* layout = content->layout())
        layout->activate();
    content->updateGeometry();
    // Resizing anew lays the content out for the area's width. The scroll bar is shown or
    // hidden by a queued call; it is made now, and the content laid out again for the width
    // that is left.
    setWidgetResizable(true);
    QCoreApplication::sendPostedEvents(this);
    if (QLayout* layout = content->layout())
        layout->activate();
}
