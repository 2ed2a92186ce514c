#include "capture/BmpFile.h"

#include <QFileDevice>
#include <QImage>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <sys/uio.h>
#include <vector>

namespace BmpFile {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;

template <typename T>
void put(QByteArray &bytes, T value)
{
    const T little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
}

QByteArray trueColourHeader(const QImage &image, quint32 pixelBytes)
{
    QByteArray header;
    header.reserve(fileHeaderSize + infoHeaderSize);
    header.append("BM");
    put<quint32>(header, fileHeaderSize + infoHeaderSize + pixelBytes);
    put<quint32>(header, 0); // two reserved words
    put<quint32>(header, fileHeaderSize + infoHeaderSize);
    put<quint32>(header, infoHeaderSize);
    put<qint32>(header, image.width());
    // a negative height: the rows run top-down, as they lie in the picture's memory
    put<qint32>(header, -image.height());
    put<quint16>(header, 1); // planes
    put<quint16>(header, 32); // bits a pixel
    put<quint32>(header, 0); // BI_RGB: no compression
    put<quint32>(header, pixelBytes);
    put<qint32>(header, image.dotsPerMeterX());
    put<qint32>(header, image.dotsPerMeterY());
    put<quint32>(header, 0); // colours used
    put<quint32>(header, 0); // important colours
    return header;
}

// Writes every piece, in order, with as few system calls as the system allows.
bool writeGathered(int fd, std::vector<iovec> pieces)
{
    auto next = pieces.begin();
    while (next != pieces.end()) {
        const int count = int(std::min<std::ptrdiff_t>(pieces.end() - next, IOV_MAX));
        const ssize_t written = ::writev(fd, &*next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // skip what went out; a piece cut short goes on from where it stopped
        size_t left = size_t(written);
        while (next != pieces.end() && left >= next->iov_len) {
            left -= next->iov_len;
            ++next;
        }
        if (left > 0) {
            next->iov_base = static_cast<char *>(next->iov_base) + left;
            next->iov_len -= left;
        } else if (written == 0 && next != pieces.end()) {
            return false;
        }
    }
    return true;
}

// Rows top-down, BGRX bytes: what a 32-bit Format_RGB32 or Format_ARGB32 row already holds on a
// little-endian machine, so the rows go out from the picture's own memory, in its own order.
bool writeTrueColour(const QImage &image, QFileDevice &file)
{
    const qint64 rowBytes = qint64(image.width()) * 4;
    const qint64 pixelBytes = rowBytes * image.height();
    if (fileHeaderSize + infoHeaderSize + pixelBytes > qint64(UINT32_MAX) || file.handle() < 0)
        return false;
    QByteArray header = trueColourHeader(image, quint32(pixelBytes));

    std::vector<iovec> pieces{ { header.data(), size_t(header.size()) } };
    if (image.bytesPerLine() == rowBytes) {
        pieces.push_back({ const_cast<uchar *>(image.constBits()), size_t(pixelBytes) });
    } else {
        for (int y = 0; y < image.height(); ++y)
            pieces.push_back({ const_cast<uchar *>(image.constScanLine(y)), size_t(rowBytes) });
    }
    return writeGathered(file.handle(), std::move(pieces));
}

} // namespace

bool write(const QImage &image, QFileDevice &file)
{
    if (image.isNull())
        return false;
    // Qt's own writer keeps palette pictures in their depth
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8 || Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return image.save(&file, "BMP");
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return writeTrueColour(image, file);
    return writeTrueColour(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32),
        file);
}

} // namespace BmpFile
