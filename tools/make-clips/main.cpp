// Draws the clips "RIGHT" (a tick) and "WRONG" (a cross) and writes them as silent AVI files of
// five uncompressed 8-bit frames each.
// Build and run: cmake -S tools/make-clips -B build/make-clips && cmake --build build/make-clips
//                && build/make-clips/make-clips station/clips

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QString>
#include <QtEndian>
#include <cstdio>
#include <functional>

namespace {

constexpr int kFrameCount = 5;

// The clips' palette: the first entry is the background, silver like the window behind the clip.
const QList<QRgb> kPalette = {
    qRgb(192, 192, 192), qRgb(0, 128, 0),     qRgb(0, 80, 0), qRgb(200, 0, 0),
    qRgb(120, 0, 0),     qRgb(255, 255, 255), qRgb(0, 0, 0),  qRgb(128, 128, 128),
};
const QColor kSilver(kPalette[0]);
const QColor kGreen(kPalette[1]);
const QColor kDarkGreen(kPalette[2]);
const QColor kRed(kPalette[3]);
const QColor kDarkRed(kPalette[4]);

// Little-endian writer of RIFF structures.
class RiffWriter {
public:
    void fourcc(const char* code) { bytes.append(code, 4); }
    void u16(quint16 v) { appendLe(v); }
    void u32(quint32 v) { appendLe(v); }
    void i32(qint32 v) { appendLe(v); }
    void raw(const QByteArray& data) { bytes.append(data); }

    // Starts a chunk (and for a LIST or RIFF its type) and returns where its size goes.
    qsizetype begin(const char* id, const char* type = nullptr) {
        fourcc(id);
        const qsizetype sizeAt = bytes.size();
        u32(0);
        if (type)
            fourcc(type);
        return sizeAt;
    }
    // Writes the size of the chunk begun at sizeAt and pads it to an even length.
    void end(qsizetype sizeAt) {
        const quint32 size = quint32(bytes.size() - sizeAt - 4);
        qToLittleEndian(size, bytes.data() + sizeAt);
        if (size % 2)
            bytes.append('\0');
    }

    QByteArray bytes;

private:
    template <typename T> void appendLe(T v) {
        char buffer[sizeof(T)];
        qToLittleEndian(v, buffer);
        bytes.append(buffer, sizeof(T));
    }
};

// One frame as DIB rows: bottom row first, each row padded to four bytes.
QByteArray dibRows(const QImage& indexed) {
    const int stride = (indexed.width() + 3) / 4 * 4;
    QByteArray rows;
    for (int y = indexed.height() - 1; y >= 0; --y) {
        QByteArray row(reinterpret_cast<const char*>(indexed.constScanLine(y)), indexed.width());
        row.resize(stride, '\0');
        rows.append(row);
    }
    return rows;
}

QByteArray writeAvi(const QList<QImage>& frames, int framesPerSecond) {
    const int width = frames.first().width();
    const int height = frames.first().height();
    QList<QByteArray> frameRows;
    for (const QImage& frame : frames)
        frameRows.append(dibRows(frame.convertToFormat(QImage::Format_Indexed8, kPalette)));
    const quint32 frameBytes = quint32(frameRows.first().size());

    RiffWriter w;
    const qsizetype riff = w.begin("RIFF", "AVI ");
    const qsizetype hdrl = w.begin("LIST", "hdrl");

    const qsizetype avih = w.begin("avih");
    w.u32(1000000 / framesPerSecond); // microseconds per frame
    w.u32(frameBytes * framesPerSecond);
    w.u32(0);    // padding granularity
    w.u32(0x10); // AVIF_HASINDEX
    w.u32(quint32(frames.size()));
    w.u32(0); // initial frames
    w.u32(1); // streams
    w.u32(frameBytes);
    w.u32(quint32(width));
    w.u32(quint32(height));
    for (int i = 0; i < 4; ++i)
        w.u32(0);
    w.end(avih);

    const qsizetype strl = w.begin("LIST", "strl");
    const qsizetype strh = w.begin("strh");
    w.fourcc("vids");
    w.fourcc("DIB ");
    w.u32(0); // flags
    w.u16(0); // priority
    w.u16(0); // language
    w.u32(0); // initial frames
    w.u32(1); // scale
    w.u32(quint32(framesPerSecond));
    w.u32(0); // start
    w.u32(quint32(frames.size()));
    w.u32(frameBytes);
    w.u32(0xFFFFFFFF); // default quality
    w.u32(0);          // sample size: varies
    w.u16(0);
    w.u16(0);
    w.u16(quint16(width));
    w.u16(quint16(height));
    w.end(strh);

    const qsizetype strf = w.begin("strf");
    w.u32(40); // BITMAPINFOHEADER
    w.i32(width);
    w.i32(height); // positive: rows bottom-up
    w.u16(1);      // planes
    w.u16(8);      // bits per pixel
    w.u32(0);      // BI_RGB, uncompressed
    w.u32(frameBytes);
    w.u32(0);
    w.u32(0);
    w.u32(quint32(kPalette.size())); // colours used
    w.u32(0);
    for (QRgb color : kPalette) {
        const char quad[4] = {char(qBlue(color)), char(qGreen(color)), char(qRed(color)), 0};
        w.raw(QByteArray(quad, 4));
    }
    w.end(strf);
    w.end(strl);
    w.end(hdrl);

    const qsizetype movi = w.begin("LIST", "movi");
    const qsizetype moviType = movi + 4;
    QList<quint32> offsets;
    for (const QByteArray& rows : frameRows) {
        offsets.append(quint32(w.bytes.size() - moviType));
        const qsizetype chunk = w.begin("00db");
        w.raw(rows);
        w.end(chunk);
    }
    w.end(movi);

    const qsizetype idx1 = w.begin("idx1");
    for (quint32 offset : offsets) {
        w.fourcc("00db");
        w.u32(0x10); // AVIIF_KEYFRAME
        w.u32(offset);
        w.u32(frameBytes);
    }
    w.end(idx1);
    w.end(riff);
    return w.bytes;
}

// Frames that draw a figure step by step: frame k shows (k + 1) fifths of it.
QList<QImage> drawFrames(int width, int height,
                         const std::function<void(QPainter&, double)>& draw) {
    QList<QImage> frames;
    for (int k = 0; k < kFrameCount; ++k) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kSilver);
        QPainter painter(&image); // no antialiasing: every pixel keeps a palette colour
        draw(painter, double(k + 1) / kFrameCount);
        frames.append(image);
    }
    return frames;
}

// The part of a polyline that covers the given fraction of its length.
QPainterPath partOf(const QList<QPointF>& points, double fraction) {
    double total = 0;
    for (int i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    double left = total * fraction;
    QPainterPath path(points.first());
    for (int i = 1; i < points.size() && left > 0; ++i) {
        QLineF segment(points[i - 1], points[i]);
        if (segment.length() > left)
            segment.setLength(left);
        path.lineTo(segment.p2());
        left -= segment.length();
    }
    return path;
}

void drawTick(QPainter& painter, double fraction) {
    const QList<QPointF> tick = {{14, 48}, {32, 68}, {66, 18}};
    const QPainterPath path = partOf(tick, fraction);
    painter.strokePath(path, QPen(kDarkGreen, 13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(kGreen, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void drawCross(QPainter& painter, double fraction) {
    const QPointF centre(55, 55);
    const double reach = 38 * fraction;
    for (const QPointF& corner : {QPointF(-1, -1), QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)}) {
        QPainterPath arm(centre);
        arm.lineTo(centre + corner * reach);
        painter.strokePath(arm, QPen(kDarkRed, 18, Qt::SolidLine, Qt::SquareCap));
    }
    for (const QPointF& corner : {QPointF(-1, -1), QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)}) {
        QPainterPath arm(centre);
        arm.lineTo(centre + corner * reach);
        painter.strokePath(arm, QPen(kRed, 12, Qt::SolidLine, Qt::SquareCap));
    }
}

bool save(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-clips <output directory>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const bool ok = save(dir + "/RIGHT.avi", writeAvi(drawFrames(80, 90, drawTick), 6)) &&
                    save(dir + "/WRONG.avi", writeAvi(drawFrames(110, 110, drawCross), 7));
    return ok ? 0 : 1;
}
