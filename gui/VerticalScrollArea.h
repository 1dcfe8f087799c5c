// An area that shows its content whole for the area's width and scrolls up and down where the
// content is taller than the area.
#pragma once

#include <QScrollArea>

// No horizontal scrolling: the content takes the area's width (less the scroll bar when one is
// needed) and the height it needs for that width, or the area's height when that is more. It
// never takes the focus, so the window's keys stay where they are, and it has no background of
// its own.
class VerticalScrollArea : public QScrollArea {
    Q_OBJECT
public:
    VerticalScrollArea(QWidget* content, QWidget* parent);

    // Sizes the content and the scroll bar at once after the content's text or children
    // changed, so that positions inside are final when this returns.
    void contentChanged();
};
