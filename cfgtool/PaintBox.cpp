/*
 * Each paint event hands a painter on this widget to the owner's callback; without a callback
 * nothing is drawn.
 */
#include "cfgtool/PaintBox.h"

#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* /*event*/) {
    if (!painter_)
        return;
    QPainter painter(this);
    painter_(painter);
}
