// A plain area whose owner paints it, like a paint box of a form.
#pragma once

#include <QWidget>
#include <functional>

class QPainter;

class PaintBox : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter)>;

    explicit PaintBox(QWidget* parent = nullptr);
    void setPainter(Painter painter) { painter_ = std::move(painter); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};
