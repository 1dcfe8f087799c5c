/*
 * Helpers the progress windows call while building themselves: the frame's flags and size, a bar
 * coloured through its own palette, and centring on the screen's available area.
 */
#include "cfgtool/ProgressWindow.h"

#include <QDialog>
#include <QLayout>
#include <QProgressBar>
#include <QScreen>

namespace progresswindow {

void setUpFrame(QDialog* window, int clientWidth, int clientHeight) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint);
    window->setMinimumSize(clientWidth, clientHeight);
    // The window's layout must already be installed, since layout() is used without a check.
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QProgressBar* gauge(QWidget* parent, const char* objectName, const QColor& colour) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setOrientation(Qt::Horizontal);
    bar->setTextVisible(false);
    bar->setFixedHeight(17);
    QPalette palette = bar->palette();
    // The colour goes into the Highlight role of the bar's own palette, leaving its other roles as
    // they were.
    palette.setColor(QPalette::Highlight, colour);
    bar->setPalette(palette);
    return bar;
}

void centre(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace progresswindow
