// Tests of the clip player: the compiled-in clips, looping, clearing and damaged clips.

#include "station/AviAnimation.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QtEndian>

namespace {

// Silver is the frames' own background, green the tick in RIGHT and red the cross in WRONG.
const QColor kSilver(192, 192, 192);
const QColor kGreen(0, 128, 0);
const QColor kRed(200, 0, 0);

// The frame timer is found as the widget's QTimer child, so these tests take it that the widget
// has exactly one.
QTimer* frameTimer(AviAnimation& animation) {
    return animation.findChild<QTimer*>();
}

// Delivers one timeout of the running frame timer, as the event loop would.
void fireTimer(AviAnimation& animation) {
    QTimer* timer = frameTimer(animation);
    QVERIFY(timer && timer->isActive());
    // A QTimerEvent that carries the timer's own id makes the QTimer emit timeout right away,
    // inside this call. Frames therefore advance without waiting out the real interval.
    QTimerEvent event(timer->timerId());
    QCoreApplication::sendEvent(timer, &event);
}

// Plays from the start and stops on the given frame.
void showFrame(AviAnimation& animation, int frame) {
    // play starts the clip over at frame 0, so `frame` timeouts land on frame `frame`. stop then
    // keeps that frame on screen.
    animation.play();
    for (int i = 0; i < frame; ++i)
        fireTimer(animation);
    animation.stop();
    QCOMPARE(animation.currentFrame(), frame);
}

// grab paints the widget into a pixmap, so the colour read here is the one that would be drawn.
QColor pixelAt(AviAnimation& animation, QPoint point) {
    return animation.grab().toImage().pixelColor(point);
}

QByteArray rightClipFile() {
    // VINTOR_SOURCE_DIR is joined to the literal at compile time. If the clip cannot be read,
    // qFatal stops the whole run rather than letting every row fail in some other way.
    QFile file(VINTOR_SOURCE_DIR "/station/clips/RIGHT.avi");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the RIGHT clip");
    return file.readAll();
}

// The clip with a 32-bit little-endian field replaced; at counts from the given tag's chunk body.
QByteArray withU32(QByteArray data, const char* tag, int at, quint32 value) {
    // indexOf finds the first place the tag appears. `at` may be negative: with "hdrl" and -4 it
    // reaches the size field of the LIST chunk that holds that list type.
    const qsizetype pos = data.indexOf(tag);
    Q_ASSERT(pos >= 0);
    // The byte array was taken by value, so the write changes only this copy and the caller's clip
    // stays intact for other rows.
    qToLittleEndian(value, data.data() + pos + at);
    return data;
}

// Same as withU32, for 16-bit fields such as bits per pixel.
QByteArray withU16(QByteArray data, const char* tag, int at, quint16 value) {
    const qsizetype pos = data.indexOf(tag);
    Q_ASSERT(pos >= 0);
    qToLittleEndian(value, data.data() + pos + at);
    return data;
}

// QByteArray::replace changes every place `from` appears, not only the first, so a renamed tag is
// gone from the whole clip.
QByteArray replaced(QByteArray data, const char* from, const char* to) {
    return data.replace(from, to);
}

// Offsets of the fields of the stream header and bitmap header after their chunk tags.
constexpr int kStrhScale = 8 + 20;
// Each offset is 8 for the chunk tag and size, plus the field's place in the chunk body. Scale
// lies at body offset 20 and rate at 24.
constexpr int kStrhRate = 8 + 24;
// The bitmap header's size field is the first field of the strf body.
constexpr int kStrfHeaderSize = 8 + 0;
constexpr int kStrfWidth = 8 + 4;
constexpr int kStrfHeight = 8 + 8;
constexpr int kStrfBits = 8 + 14;
constexpr int kStrfCompression = 8 + 16;
constexpr int kStrfColorsUsed = 8 + 32;

} // namespace

// Each private slot is a Qt Test function. A slot named X_data fills the rows that the slot X then
// runs once per row.
class AviAnimationTest : public QObject {
    Q_OBJECT
private slots:
    // Both compiled-in clips have 5 frames. Each row gives the clip's size, its frame rate and the
    // timer interval expected for that rate.
    void compiledClipsParse_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("framesPerSecond");
        QTest::addColumn<int>("intervalMs");
        // The interval is the frame time rounded to whole milliseconds: 1000 / 6 = 166.67 gives
        // 167, and 1000 / 7 = 142.86 gives 143.
        QTest::newRow("RIGHT") << "RIGHT" << QSize(80, 90) << 6.0 << 167;
        QTest::newRow("WRONG") << "WRONG" << QSize(110, 110) << 7.0 << 143;
    }
    void compiledClipsParse() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(double, framesPerSecond);
        QFETCH(int, intervalMs);
        AviAnimation animation;
        QVERIFY(animation.open(name));
        QCOMPARE(animation.clipName(), name);
        QCOMPARE(animation.frameCount(), 5);
        QCOMPARE(animation.frameSize(), size);
        // The widget asks for exactly one frame's size.
        QCOMPARE(animation.sizeHint(), size);
        QCOMPARE(animation.framesPerSecond(), framesPerSecond);
        QCOMPARE(animation.currentFrame(), 0);
        QVERIFY(!animation.isPlaying());
        animation.play();
        // The interval is checked only after play, because before that the timer does not run.
        QCOMPARE(frameTimer(animation)->interval(), intervalMs);
    }

    // The points are in frame coordinates. knownPixels makes the widget exactly one frame in size,
    // so each widget pixel is the same frame pixel.
    void knownPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("color");
        // The tick grows from its short arm; a row read upside down would swap the first two.
        QTest::newRow("tick, short arm") << "RIGHT" << 0 << QPoint(17, 51) << kGreen;
        QTest::newRow("tick, above the short arm") << "RIGHT" << 0 << QPoint(17, 38) << kSilver;
        QTest::newRow("tick, long arm not drawn yet") << "RIGHT" << 0 << QPoint(62, 24) << kSilver;
        QTest::newRow("tick, long arm at the end") << "RIGHT" << 4 << QPoint(62, 24) << kGreen;
        QTest::newRow("tick, below the long arm") << "RIGHT" << 4 << QPoint(62, 65) << kSilver;
        // The cross grows from its centre; its rows are padded from 110 to 112 bytes.
        QTest::newRow("cross, centre") << "WRONG" << 0 << QPoint(55, 55) << kRed;
        QTest::newRow("cross, arm not drawn yet") << "WRONG" << 2 << QPoint(24, 24) << kSilver;
        QTest::newRow("cross, arm grown") << "WRONG" << 3 << QPoint(24, 24) << kRed;
        QTest::newRow("cross, far arm grown") << "WRONG" << 4 << QPoint(86, 86) << kRed;
        QTest::newRow("cross, corner") << "WRONG" << 4 << QPoint(2, 2) << kSilver;
    }
    void knownPixels() {
        QFETCH(QString, name);
        QFETCH(int, frame);
        QFETCH(QPoint, point);
        QFETCH(QColor, color);
        AviAnimation animation;
        QVERIFY(animation.open(name));
        // With the widget as big as the frame, the frame sits at (0, 0) and has no centring
        // offset.
        animation.resize(animation.frameSize());
        showFrame(animation, frame);
        QCOMPARE(pixelAt(animation, point), color);
    }

    void playingLoopsThroughTheFrames() {
        AviAnimation animation;
        QVERIFY(animation.open("RIGHT"));
        QVERIFY(frameTimer(animation));
        QVERIFY(!frameTimer(animation)->isActive()); // no timer while nothing plays

        animation.play();
        QVERIFY(animation.isPlaying());
        QList<int> seen;
        // Seven ticks from frame 0 go up to frame 4 and then wrap back to 0.
        for (int i = 0; i < 7; ++i) {
            fireTimer(animation);
            seen.append(animation.currentFrame());
        }
        QCOMPARE(seen, QList<int>({1, 2, 3, 4, 0, 1, 2}));

        animation.stop();
        QVERIFY(!animation.isPlaying());
        QVERIFY(!frameTimer(animation)->isActive());
        // stop keeps the frame it had reached instead of going back to the start.
        QCOMPARE(animation.currentFrame(), 2);

        animation.play(); // starts the clip over
        QCOMPARE(animation.currentFrame(), 0);
        QVERIFY(animation.isPlaying());
    }

    void frameIsCentredOnTheBackground() {
        AviAnimation animation;
        animation.setBackgroundColor(QColor(10, 20, 30));
        QCOMPARE(animation.backgroundColor(), QColor(10, 20, 30));
        QVERIFY(animation.open("RIGHT"));
        animation.resize(200, 150);
        const QImage shown = animation.grab().toImage();
        const QPoint origin(60, 30); // (200 - 80) / 2, (150 - 90) / 2
        QCOMPARE(shown.pixelColor(0, 0), QColor(10, 20, 30));
        QCOMPARE(shown.pixelColor(origin - QPoint(1, 1)), QColor(10, 20, 30));
        // The frame's top-left pixel is the clip's own silver, not the widget's background.
        QCOMPARE(shown.pixelColor(origin), kSilver);
        // (17, 51) is the tick's short arm in frame 0, shifted by the centring offset.
        QCOMPARE(shown.pixelColor(origin + QPoint(17, 51)), kGreen);
        // (140, 120) is the first pixel past the frame's bottom-right corner, so it is background
        // again.
        QCOMPARE(shown.pixelColor(origin + QPoint(80, 90)), QColor(10, 20, 30));
    }

    void clearStopsAndShowsNothing() {
        AviAnimation animation;
        animation.setBackgroundColor(kSilver);
        QVERIFY(animation.open("WRONG"));
        animation.resize(animation.frameSize());
        animation.play();
        // One tick brings WRONG to frame 1, and the cross's centre is red there.
        fireTimer(animation);
        QCOMPARE(pixelAt(animation, QPoint(55, 55)), kRed);

        animation.clear();
        QVERIFY(!animation.isPlaying());
        QVERIFY(!frameTimer(animation)->isActive());
        QCOMPARE(animation.frameCount(), 0);
        // -1 means there is no frame at all, unlike 0, which is the first frame.
        QCOMPARE(animation.currentFrame(), -1);
        QCOMPARE(animation.frameSize(), QSize());
        QCOMPARE(animation.clipName(), QString());
        // With the background set to silver, every pixel of a cleared widget must be that colour.
        const QImage shown = animation.grab().toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shown.pixelColor(x, y), kSilver);
        }

        animation.play(); // nothing to play
        QVERIFY(!animation.isPlaying());
    }

    // Only bare clip names are taken. "../avi/RIGHT" is refused even though it ends in a real
    // clip's name.
    void unknownClipNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("no such clip") << "MAYBE";
        QTest::newRow("a path") << "../avi/RIGHT";
    }
    void unknownClipNamesAreRefused() {
        QFETCH(QString, name);
        AviAnimation animation;
        // RIGHT is opened first, so each row also shows that a refused name drops the clip that
        // was already loaded.
        QVERIFY(animation.open("RIGHT"));
        QVERIFY(!animation.open(name));
        QCOMPARE(animation.frameCount(), 0);
        QCOMPARE(animation.clipName(), QString());
    }

    // Each row is the RIGHT file with one change, and `accepted` says whether openData must take
    // it. Only the intact file passes.
    void damagedClipsAreRefused_data() {
        QTest::addColumn<QByteArray>("avi");
        QTest::addColumn<bool>("accepted");
        const QByteArray clip = rightClipFile();
        QTest::newRow("intact") << clip << true;
        QTest::newRow("empty") << QByteArray() << false;
        // The cuts stop inside the RIFF header, after the form type, inside the headers, inside
        // the frames, and one byte short of the end.
        QTest::newRow("only the RIFF tag") << clip.first(4) << false;
        QTest::newRow("cut after the form type") << clip.first(12) << false;
        QTest::newRow("cut inside the headers") << clip.first(100) << false;
        QTest::newRow("cut inside a frame") << clip.first(clip.size() / 2) << false;
        QTest::newRow("last byte missing") << clip.chopped(1) << false;
        QTest::newRow("not RIFF") << replaced(clip, "RIFF", "RIFX") << false;
        QTest::newRow("not AVI") << replaced(clip, "AVI ", "WAVE") << false;
        // The RIFF size field comes right after the tag, and here it claims far more data than the
        // file holds.
        QTest::newRow("RIFF size beyond the data") << withU32(clip, "RIFF", 4, 0xFFFFFFFF) << false;
        QTest::newRow("header list without its type") << withU32(clip, "hdrl", -4, 2) << false;
        QTest::newRow("no header list") << replaced(clip, "hdrl", "hdrX") << false;
        QTest::newRow("no stream list") << replaced(clip, "strl", "strX") << false;
        QTest::newRow("no movie list") << replaced(clip, "movi", "movX") << false;
        QTest::newRow("no stream header") << replaced(clip, "strh", "strX") << false;
        QTest::newRow("no stream format") << replaced(clip, "strf", "strX") << false;
        // A strh chunk size of 8 leaves the rate and scale fields outside the chunk.
        QTest::newRow("stream header too short") << withU32(clip, "strh", 4, 8) << false;
        QTest::newRow("audio stream") << replaced(clip, "vids", "auds") << false;
        QTest::newRow("zero rate") << withU32(clip, "strh", kStrhRate, 0) << false;
        QTest::newRow("zero scale") << withU32(clip, "strh", kStrhScale, 0) << false;
        QTest::newRow("bitmap header too small")
            << withU32(clip, "strf", kStrfHeaderSize, 12) << false;
        QTest::newRow("bitmap header beyond its chunk")
            << withU32(clip, "strf", kStrfHeaderSize, 1000) << false;
        QTest::newRow("24 bits per pixel") << withU16(clip, "strf", kStrfBits, 24) << false;
        QTest::newRow("run-length compressed")
            << withU32(clip, "strf", kStrfCompression, 1) << false;
        QTest::newRow("zero width") << withU32(clip, "strf", kStrfWidth, 0) << false;
        // The negative width is stored as its 32-bit two's complement.
        QTest::newRow("negative width") << withU32(clip, "strf", kStrfWidth, quint32(-80)) << false;
        QTest::newRow("huge width") << withU32(clip, "strf", kStrfWidth, 0x7FFFFFFF) << false;
        QTest::newRow("zero height") << withU32(clip, "strf", kStrfHeight, 0) << false;
        // In a bitmap header a negative height means rows stored top-down, and the player refuses
        // that order.
        QTest::newRow("top-down rows") << withU32(clip, "strf", kStrfHeight, quint32(-90)) << false;
        // With 81 pixels a row, each padded row needs more bytes, so the stored frames fall short
        // of the declared picture.
        QTest::newRow("frames smaller than the picture")
            << withU32(clip, "strf", kStrfWidth, 81) << false;
        QTest::newRow("more than 256 colours")
            << withU32(clip, "strf", kStrfColorsUsed, 300) << false;
        // In a bitmap header, 0 colours used means a full palette for the bit depth, which is more
        // entries than this clip stores.
        QTest::newRow("palette shorter than declared")
            << withU32(clip, "strf", kStrfColorsUsed, 0) << false;
        // This enlarges the first frame chunk (00db, a frame of stream 0) so that it runs past the
        // end of its list.
        QTest::newRow("frame beyond its list") << withU32(clip, "00db", 4, 0xFFFFFF00) << false;
        // Every 00db tag is renamed, so the movie list still exists but holds no frame of the
        // video stream.
        QTest::newRow("no frames") << replaced(clip, "00db", "01wb") << false;
    }
    // Every row starts from WRONG playing in a 120 × 120 widget. An accepted RIGHT frame (80 × 90)
    // is centred at (20, 15), so (60, 60) falls on frame pixel (40, 45) and is not background. A
    // refused clip leaves only background there.
    void damagedClipsAreRefused() {
        QFETCH(QByteArray, avi);
        QFETCH(bool, accepted);
        const QColor background(10, 20, 30);
        AviAnimation animation;
        animation.setBackgroundColor(background);
        animation.resize(120, 120);
        QVERIFY(animation.open("WRONG"));
        animation.play();
        QCOMPARE(animation.openData(avi), accepted);
        QCOMPARE(animation.frameCount(), accepted ? 5 : 0);
        QCOMPARE(animation.currentFrame(), accepted ? 0 : -1);
        // A clip opened from data has no name, even when it is accepted.
        QCOMPARE(animation.clipName(), QString());
        QVERIFY(!animation.isPlaying()); // the clip that played before is gone either way
        QCOMPARE(pixelAt(animation, QPoint(60, 60)) == background, !accepted);
    }

    // Every cut up to 600 bytes is tried one byte at a time, which covers the headers fully. After
    // that the step is 97 bytes, which samples the frames. The full length is never tried.
    void everyTruncationIsRefused() {
        const QByteArray clip = rightClipFile();
        AviAnimation animation;
        for (qsizetype length = 0; length < clip.size(); length += length < 600 ? 1 : 97) {
            if (animation.openData(clip.first(length)))
                QFAIL(qPrintable(QString("a clip cut to %1 bytes was accepted").arg(length)));
        }
    }
};

// QTEST_MAIN creates the application and runs the slots, and the .moc include builds the Q_OBJECT
// class declared in this file.
QTEST_MAIN(AviAnimationTest)
#include "AviAnimationTest.moc"
