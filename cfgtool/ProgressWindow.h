// What the two progress windows share: their frame, a coloured bar and placing on the screen.
#pragma once

#include <QColor>

class QDialog;
class QProgressBar;
class QWidget;

namespace progresswindow {

// A window without title-bar buttons that stays on top, with a fixed client area at least
// the given size (larger only where its texts need the room).
void setUpFrame(QDialog* window, int clientWidth, int clientHeight);
QProgressBar* gauge(QWidget* parent, const char* objectName, const QColor& colour);
// Moves the window to the middle of its screen.
void centre(QWidget* window);

} // namespace progresswindow
