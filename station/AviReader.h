// Reading of silent, uncompressed 8-bit AVI clips into their frames.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <optional>

struct AviClip {
    QList<QImage> frames; // all of one size, in play order
    double framesPerSecond = 0;
};

// The clip held in avi, or nothing when the data is damaged or in a form this reader does not
// play: it needs one video stream of uncompressed 8-bit bottom-up frames with their palette.
std::optional<AviClip> readAviClip(const QByteArray& avi);
