// Draws the pictures of the demonstration bank: draw-pictures <bank directory>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

// RGB32 has no alpha, and the fill sets every pixel before drawing starts.
QImage canvas(int width, int height, QColor background) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

bool save(const QImage& image, const QString& path) {
    // A null format lets Qt choose it from the file suffix; the quality 92 matters for the JPEG
    // outputs.
    if (image.save(path, nullptr, 92))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    // Failure is reported and returned rather than thrown, so main still draws the remaining
    // pictures.
    return false;
}

// A three-lamp signal with the middle (yellow) lamp lit.
QImage signalLight() {
    // Everything is centred on x = 110: the mast spans 102 to 118, the head 60 to 160, and the
    // lamps sit 55 apart inside the head's 20 to 220.
    QImage image = canvas(220, 320, QColor(170, 205, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 260, 220, 60, QColor(120, 150, 90));
    p.fillRect(102, 150, 16, 170, QColor(90, 90, 90)); // mast
    p.setBrush(QColor(25, 25, 25));
    p.setPen(QPen(QColor(200, 200, 200), 3));
    p.drawRoundedRect(60, 20, 100, 200, 45, 45); // head
    const QColor unlit(55, 55, 55);
    const struct {
        int y;
        QColor color;
    } lamps[] = {{65, unlit}, {120, QColor(255, 200, 0)}, {175, unlit}};
    // No pen from here on, so the lamps have no outline.
    p.setPen(Qt::NoPen);
    for (const auto& lamp : lamps) {
        // Only the lit lamp gets a glow, drawn first at radius 38 so the 22-pixel lamp covers its
        // centre; the transparent outer stop fades it into the dark head.
        if (lamp.color != unlit) {
            QRadialGradient glow(110, lamp.y, 38);
            glow.setColorAt(0, QColor(255, 230, 120));
            glow.setColorAt(1, QColor(255, 200, 0, 0));
            p.setBrush(glow);
            p.drawEllipse(QPointF(110, lamp.y), 38, 38);
        }
        p.setBrush(lamp.color);
        p.drawEllipse(QPointF(110, lamp.y), 22, 22);
    }
    return image;
}

// The sign "С": a white board with a black letter on a striped post.
QImage whistleSign() {
    QImage image = canvas(200, 300, QColor(200, 225, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Six 25-pixel stripes fill y 150 to 300, from the board's bottom edge to the image's,
    // starting white because 0 % 2 is 0.
    for (int i = 0; i < 6; ++i)
        p.fillRect(92, 150 + i * 25, 16, 25, i % 2 ? Qt::black : Qt::white);
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(Qt::white);
    p.drawRect(45, 30, 110, 120);
    QFont font("DejaVu Sans", 72, QFont::Bold);
    p.setFont(font);
    // The letter is centred in the same rectangle as the board.
    p.drawText(QRect(45, 30, 110, 120), Qt::AlignCenter, QString::fromUtf8("С"));
    return image;
}

// The dial of a driver's brake valve with handle positions I to VI, handle in II.
QImage brakeValveHandle() {
    QImage image = canvas(320, 280, QColor(235, 235, 228));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(160, 170);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(centre, 95, 95);
    p.setFont(QFont("DejaVu Sans", 14, QFont::Bold));
    const char* const names[] = {"I", "II", "III", "IV", "V", "VI"};
    for (int i = 0; i < 6; ++i) {
        const double angle = qDegreesToRadians(200.0 - i * 28.0);
        // Labels sit at radius 118, outside the 95-pixel dial, while the ticks run from 88 to 98
        // across its rim.
        const QPointF mark = centre + QPointF(qCos(angle), -qSin(angle)) * 118;
        p.setPen(Qt::black);
        p.drawText(QRectF(mark.x() - 20, mark.y() - 12, 40, 24), Qt::AlignCenter, names[i]);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(centre + QPointF(qCos(angle), -qSin(angle)) * 88,
                   centre + QPointF(qCos(angle), -qSin(angle)) * 98);
    }
    // 200 - 28 is the angle of position II (i = 1).
    const double handle = qDegreesToRadians(200.0 - 28.0);
    const QPointF tip = centre + QPointF(qCos(handle), -qSin(handle)) * 100;
    p.setPen(QPen(QColor(30, 30, 30), 16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(tip, 14, 14);
    // The hub is drawn last so it covers the handle's root at the centre.
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(centre, 20, 20);
    return image;
}

// The first-aid sign: a white cross on a green square.
QImage firstAidSign() {
    QImage image = canvas(240, 240, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 140, 70));
    p.drawRoundedRect(20, 20, 200, 200, 16, 16);
    p.setBrush(Qt::white);
    // Two 50-pixel bars of length 140, both centred on (120, 120), overlap into the cross.
    p.drawRect(95, 50, 50, 140);
    p.drawRect(50, 95, 140, 50);
    return image;
}

// Shown in place of a picture that cannot be loaded.
QImage noPicture() {
    QImage image = canvas(200, 150, QColor(225, 225, 225));
    QPainter p(&image);
    p.setPen(QColor(120, 120, 120));
    p.setFont(QFont("DejaVu Sans", 14));
    p.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8("Нет рисунка"));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is created, so the offscreen platform is chosen and no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit 2 marks a usage error, distinct from 1 for a failed save.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures BANK_DIRECTORY\n");
        return 2;
    }
    const QDir bank(QString::fromLocal8Bit(argv[1]));
    // ok &= still calls save for every picture after a failure, and the exit status is 1 if any
    // failed.
    bool ok = save(noPicture(), bank.filePath("null.bmp"));
    ok &= save(signalLight(), bank.filePath(QString::fromUtf8("Сигналы/2.jpg")));
    ok &= save(whistleSign(), bank.filePath(QString::fromUtf8("Сигналы/9.bmp")));
    ok &= save(brakeValveHandle(), bank.filePath(QString::fromUtf8("Тормоза/1.bmp")));
    ok &= save(firstAidSign(), bank.filePath(QString::fromUtf8("Первая помощь/8.jpg")));
    return ok ? 0 : 1;
}
