#include "BmpFile.h"

#include <QIODevice>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace BmpFile {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr qint64 writeBytes = 1 << 20;

template <typename T>
void put(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// Rows bottom-up, BGRX bytes: what a 32-bit Format_RGB32 or Format_ARGB32 row already holds on
// a little-endian machine, so the rows go out as they are.
bool writeTrueColour(const QImage &image, QIODevice &device)
{
    const qint64 rowBytes = qint64(image.width()) * 4;
    const qint64 pixelBytes = rowBytes * image.height();

    QByteArray header;
    header.reserve(fileHeaderSize + infoHeaderSize);
    header.append("BM");
    put<quint32>(header, quint32(fileHeaderSize + infoHeaderSize + pixelBytes));
    put<quint32>(header, 0); // two reserved words
    put<quint32>(header, fileHeaderSize + infoHeaderSize);
    put<quint32>(header, infoHeaderSize);
    put<qint32>(header, image.width());
    put<qint32>(header, image.height());
    put<quint16>(header, 1); // planes
    put<quint16>(header, 32); // bits a pixel
    put<quint32>(header, 0); // BI_RGB: no compression
    put<quint32>(header, quint32(pixelBytes));
    put<qint32>(header, image.dotsPerMeterX());
    put<qint32>(header, image.dotsPerMeterY());
    put<quint32>(header, 0); // colours used
    put<quint32>(header, 0); // important colours
    if (device.write(header) != header.size())
        return false;

    // rows gathered into large writes: a write per row costs more than the copy
    const qint64 rowsPerWrite = std::max<qint64>(1, writeBytes / rowBytes);
    QByteArray gathered(rowsPerWrite * rowBytes, Qt::Uninitialized);
    qint64 used = 0;
    for (int y = image.height() - 1; y >= 0; --y) {
        std::memcpy(gathered.data() + used, image.constScanLine(y), size_t(rowBytes));
        used += rowBytes;
        if (used == gathered.size() || y == 0) {
            if (device.write(gathered.constData(), used) != used)
                return false;
            used = 0;
        }
    }
    return true;
}

} // namespace

bool write(const QImage &image, QIODevice &device)
{
    if (image.isNull())
        return false;
    // Qt's own writer keeps palette pictures in their depth
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8 || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return image.save(&device, "BMP");
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return writeTrueColour(image, device);
    return writeTrueColour(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32),
        device);
}

} // namespace BmpFile
