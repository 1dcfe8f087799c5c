// Calls back with the cursor position whenever the cursor may have entered or left watched widgets.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

// Driven by the hover, enter and leave events of the watched widgets and by their window being
// blocked, unblocked, activated or deactivated, so that nothing runs while the cursor rests.
class HoverWatcher : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QPoint& globalCursorPos)>;

    HoverWatcher(Callback onChange, QObject* parent);
    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Callback onChange_;
};
