/*
 * Turns events of watched widgets into callbacks with a global cursor position. Enter and hover
 * events carry their own position, while leave, window and visibility events report the cursor's
 * current position. Events are never consumed.
 */
#include "gui/HoverWatcher.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QWidget>

HoverWatcher::HoverWatcher(Callback onChange, QObject* parent)
    : QObject(parent), onChange_(std::move(onChange)) {}

void HoverWatcher::watch(QWidget* widget) {
    // Without this attribute the widget receives no hover events.
    widget->setAttribute(Qt::WA_Hover);
    widget->installEventFilter(this);
}

bool HoverWatcher::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        onChange_(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        onChange_(static_cast<QHoverEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Show:
    case QEvent::Hide:
        onChange_(QCursor::pos());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
