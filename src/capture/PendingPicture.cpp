#include "capture/PendingPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// bytes a picture takes once decoded to 32 bits a pixel
qint64 decodedBytes(const QSize &size)
{
    return qint64(size.width()) * size.height() * 4;
}

} // namespace

PendingPicture PendingPicture::encoded(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    // refused before any pixel is decoded, as the decoder itself would refuse it
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (size.isValid() && limit > 0 && decodedBytes(size) > limit)
        return {};
    PendingPicture picture;
    picture.m_encoded = bytes;
    picture.m_claimedSize = size;
    return picture;
}

bool PendingPicture::isLarge() const
{
    const QSize size = m_decoded.isNull() ? m_claimedSize : m_decoded.size();
    // a format whose header gives no size is judged by its bytes, at a few bytes a pixel
    if (!size.isValid())
        return m_encoded.size() > largePixels * 4;
    return qint64(size.width()) * size.height() > largePixels;
}

QImage PendingPicture::decode() const
{
    if (!m_decoded.isNull() || m_encoded.isEmpty())
        return m_decoded;
    QByteArray data = m_encoded;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture;
    return reader.read(&picture) ? picture : QImage();
}
