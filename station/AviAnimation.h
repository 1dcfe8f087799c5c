// AviAnimation: a widget that plays a silent AVI clip in a loop, centred on a plain background.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QTimer;

class AviAnimation : public QWidget {
    Q_OBJECT
public:
    explicit AviAnimation(QWidget* parent = nullptr);

    // Loads a clip compiled into the program ("RIGHT" or "WRONG") and shows its first frame.
    // A clip that cannot be read leaves the widget cleared and returns false.
    bool open(const QString& resourceName);
    // The same for a clip held in memory; its clipName() is empty.
    bool openData(const QByteArray& avi);

    void play();  // from the first frame, the whole clip, repeated until stop() or clear()
    void stop();  // keeps the frame shown
    void clear(); // stops and shows only the background
    bool isPlaying() const;

    QString clipName() const { return clipName_; }
    int frameCount() const { return int(frames_.size()); }
    QSize frameSize() const;                                    // empty without a clip
    int currentFrame() const { return currentFrame_; }          // -1 without a clip
    double framesPerSecond() const { return framesPerSecond_; } // 0 without a clip

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNextFrame();

    QTimer* timer_;
    QList<QImage> frames_;
    QString clipName_;
    int currentFrame_ = -1;
    double framesPerSecond_ = 0;
    QColor background_;
};
