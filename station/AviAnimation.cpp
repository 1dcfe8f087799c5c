/*
 * Plays a clip in a looping widget: open() or openData() decode a whole AVI into frames through
 * readAviClip, play() starts a timer at the clip's frame rate, each tick advances currentFrame_
 * with wraparound, and paintEvent fills the background and centres the current frame. clear()
 * resets to the state without a clip, where currentFrame_ is -1 and only the background is drawn.
 */
#include "station/AviAnimation.h"

#include "station/AviReader.h"

#include <QFile>
#include <QPainter>
#include <QTimer>
#include <cmath>

// The clips live in the station library's resources, which a static library must register.
static void registerClipResources() {
    // The static initialiser runs the resource registration once, however often open() is called.
    static const bool registered = [] {
        Q_INIT_RESOURCE(clips);
        return true;
    }();
    (void)registered;
}

AviAnimation::AviAnimation(QWidget* parent)
    : QWidget(parent), timer_(new QTimer(this)), background_(palette().color(QPalette::Window)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(timer_, &QTimer::timeout, this, &AviAnimation::showNextFrame);
}

bool AviAnimation::open(const QString& resourceName) {
    registerClipResources();
    QFile file(":/avi/" + resourceName);
    // A slash is refused so the name stays within the ":/avi/" directory.
    if (resourceName.isEmpty() || resourceName.contains('/') || !file.open(QIODevice::ReadOnly)) {
        clear();
        return false;
    }
    // openData clears the widget itself on failure.
    if (!openData(file.readAll()))
        return false;
    clipName_ = resourceName;
    return true;
}

bool AviAnimation::openData(const QByteArray& avi) {
    clear();
    auto clip = readAviClip(avi);
    if (!clip)
        return false;
    frames_ = std::move(clip->frames);
    framesPerSecond_ = clip->framesPerSecond;
    currentFrame_ = 0;
    updateGeometry();
    update();
    return true;
}

void AviAnimation::play() {
    if (frames_.isEmpty())
        return;
    currentFrame_ = 0;
    // Example: 15 frames per second gives round(66.7) = 67 ms; at least 1 ms.
    timer_->start(std::max(1, int(std::lround(1000.0 / framesPerSecond_))));
    update();
}

void AviAnimation::stop() {
    timer_->stop();
}

void AviAnimation::clear() {
    timer_->stop();
    frames_.clear();
    clipName_.clear();
    currentFrame_ = -1;
    framesPerSecond_ = 0;
    updateGeometry();
    update();
}

bool AviAnimation::isPlaying() const {
    return timer_->isActive();
}

QSize AviAnimation::frameSize() const {
    return frames_.isEmpty() ? QSize() : frames_.first().size();
}

void AviAnimation::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

QSize AviAnimation::sizeHint() const {
    return frames_.isEmpty() ? QSize(0, 0) : frameSize();
}

void AviAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    if (currentFrame_ < 0)
        return;
    const QImage& frame = frames_[currentFrame_];
    // Centred: a 60-pixel frame in a 100-pixel widget starts at x = 20.
    painter.drawImage((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}

void AviAnimation::showNextFrame() {
    currentFrame_ = (currentFrame_ + 1) % int(frames_.size());
    update();
}
