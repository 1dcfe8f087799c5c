/*
 * Parses an AVI held in memory into RGB frames and a frame rate. readAviClip splits the data into
 * chunks and checks the RIFF "AVI " form. It finds the "hdrl" and "movi" lists, then
 * readVideoFormat takes the frame size, rate and palette from the first "strl" list, and
 * readFrames turns each "00db" chunk of the movie list into an image. Any step that returns
 * nothing makes the whole read fail. Chunk bodies are views into the caller's array, which must
 * outlive the parsing.
 */
#include "station/AviReader.h"

#include <QByteArrayView>
#include <QtEndian>
#include <cstring>

namespace {

struct Chunk {
    QByteArrayView id;
    QByteArrayView body;
};
using Chunks = QList<Chunk>;

constexpr qsizetype kStreamHeaderSize = 48; // up to and including the stream's length
constexpr qsizetype kBitmapHeaderSize = 40; // BITMAPINFOHEADER
constexpr int kMaxSide = 32767;

// These readers check no bounds: each caller first makes sure the bytes at the offset exist.
quint16 u16(QByteArrayView data, qsizetype at) {
    return qFromLittleEndian<quint16>(data.data() + at);
}
quint32 u32(QByteArrayView data, qsizetype at) {
    return qFromLittleEndian<quint32>(data.data() + at);
}
qint32 i32(QByteArrayView data, qsizetype at) {
    return qFromLittleEndian<qint32>(data.data() + at);
}

// The chunks that fill data one after another; nothing when one claims more bytes than remain.
// Fewer than eight bytes left at the end are padding.
std::optional<Chunks> splitChunks(QByteArrayView data) {
    Chunks chunks;
    qsizetype pos = 0;
    while (data.size() - pos >= 8) {
        const quint32 size = u32(data, pos + 4);
        // The remaining size is widened to 64 bits so that no claimed size wraps the test; with 20
        // bytes left at pos, a body may hold at most 12.
        if (size > quint64(data.size() - pos - 8))
            return std::nullopt;
        chunks.append({data.sliced(pos, 4), data.sliced(pos + 8, size)});
        // An odd body is followed by one pad byte: a 5-byte body moves pos by 14. A missing final
        // pad leaves a negative remainder, which ends the loop.
        pos += 8 + qsizetype(size) + (size & 1);
    }
    return chunks;
}

// The chunks inside the first LIST of the given type.
std::optional<Chunks> listContents(const Chunks& chunks, QByteArrayView type) {
    for (const Chunk& chunk : chunks) {
        if (chunk.id == "LIST" && chunk.body.size() >= 4 && chunk.body.first(4) == type)
            return splitChunks(chunk.body.sliced(4));
    }
    return std::nullopt;
}

std::optional<QByteArrayView> find(const Chunks& chunks, QByteArrayView id) {
    for (const Chunk& chunk : chunks) {
        if (chunk.id == id)
            return chunk.body;
    }
    return std::nullopt;
}

// The 256-entry colour table of an 8-bit BITMAPINFO; unused entries are black.
std::optional<QList<QRgb>> readPalette(QByteArrayView format, qsizetype headerSize) {
    // Offset 32 of the bitmap header counts the colours used, where 0 means all 256. For example,
    // 16 colours need 64 bytes after the header, and entries 16 to 255 stay black.
    const quint32 used = u32(format, 32);
    const qsizetype colors = used == 0 ? 256 : qsizetype(used);
    if (colors > 256 || format.size() - headerSize < colors * 4)
        return std::nullopt;
    QList<QRgb> table(256, qRgb(0, 0, 0));
    const auto* quad = reinterpret_cast<const uchar*>(format.data() + headerSize);
    for (qsizetype i = 0; i < colors; ++i, quad += 4)
        table[i] = qRgb(quad[2], quad[1], quad[0]);
    return table;
}

// The picture stream's frame size, rate and palette: uncompressed 8-bit frames only.
struct VideoFormat {
    qint32 width = 0;
    qint32 height = 0;
    double framesPerSecond = 0;
    QList<QRgb> palette;
};

std::optional<VideoFormat> readVideoFormat(const Chunks& stream) {
    const auto streamHeader = find(stream, "strh");
    const auto format = find(stream, "strf");
    if (!streamHeader || !format || streamHeader->size() < kStreamHeaderSize ||
        streamHeader->first(4) != "vids" || format->size() < kBitmapHeaderSize)
        return std::nullopt;
    // The frame rate is rate divided by scale: 30000 over 1001 gives about 29.97.
    const quint32 scale = u32(*streamHeader, 20);
    const quint32 rate = u32(*streamHeader, 24);
    if (scale == 0 || rate == 0)
        return std::nullopt;

    const quint32 headerSize = u32(*format, 0);
    VideoFormat video;
    video.width = i32(*format, 4);
    video.height = i32(*format, 8);
    const quint16 bitsPerPixel = u16(*format, 14);
    const quint32 compression = u32(*format, 16);
    // A header that is larger than the format chunk would place the palette outside it. A negative
    // height, meaning top-down rows, is rejected, so only bottom-up frames pass.
    if (headerSize < kBitmapHeaderSize || headerSize > quint64(format->size()) ||
        bitsPerPixel != 8 || compression != 0 || video.width <= 0 || video.height <= 0 ||
        video.width > kMaxSide || video.height > kMaxSide)
        return std::nullopt;
    const auto palette = readPalette(*format, headerSize);
    if (!palette)
        return std::nullopt;
    video.palette = *palette;
    video.framesPerSecond = double(rate) / scale;
    return video;
}

// The frames, chunks "00db" of the movie list, as RGB images; nothing when one is short.
std::optional<QList<QImage>> readFrames(const Chunks& movie, const VideoFormat& video) {
    // Each row is padded to a multiple of four bytes: a width of 10 gives a stride of 12, so a
    // frame needs 12 times its height in bytes.
    const qsizetype stride = (qsizetype(video.width) + 3) / 4 * 4;
    QList<QImage> frames;
    for (const Chunk& chunk : movie) {
        if (chunk.id != "00db")
            continue;
        if (chunk.body.size() < stride * video.height)
            return std::nullopt;
        QImage frame(video.width, video.height, QImage::Format_Indexed8);
        // A null image means its memory could not be had.
        if (frame.isNull())
            return std::nullopt;
        frame.setColorTable(video.palette);
        for (int y = 0; y < video.height; ++y) // rows are stored bottom-up
            std::memcpy(frame.scanLine(y), chunk.body.data() + (video.height - 1 - y) * stride,
                        video.width);
        // After conversion the frames no longer depend on the palette.
        frames.append(frame.convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

} // namespace

std::optional<AviClip> readAviClip(const QByteArray& avi) {
    const auto file = splitChunks(avi);
    if (!file || file->isEmpty() || file->first().id != "RIFF")
        return std::nullopt;
    const QByteArrayView riff = file->first().body;
    if (riff.size() < 4 || riff.first(4) != "AVI ")
        return std::nullopt;
    // The RIFF body starts with its four-byte form type, and the chunks follow it.
    const auto top = splitChunks(riff.sliced(4));
    if (!top)
        return std::nullopt;
    const auto headers = listContents(*top, "hdrl");
    // Only the first list of each type is used; any later ones are ignored.
    const auto movie = listContents(*top, "movi");
    if (!headers || !movie)
        return std::nullopt;

    // The first stream is the picture.
    const auto stream = listContents(*headers, "strl");
    const auto video = stream ? readVideoFormat(*stream) : std::nullopt;
    if (!video)
        return std::nullopt;
    auto frames = readFrames(*movie, *video);
    // A clip that has no frames is refused as well.
    if (!frames || frames->isEmpty())
        return std::nullopt;
    AviClip clip;
    clip.frames = std::move(*frames);
    clip.framesPerSecond = video->framesPerSecond;
    return clip;
}
