#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// A dropped picture on its way to the picture folder: decoded already, or the encoded bytes of a
// picture whose header promises more pixels than the window's thread should decode. Copies
// share their data, and a copy may be decoded on another thread.
class PendingPicture final
{
public:
    // beyond this many pixels a picture is decoded and written off the window's thread
    static constexpr qint64 largePixels = 2'000'000;

    // no picture
    PendingPicture() = default;
    explicit PendingPicture(const QImage &decoded) : m_decoded(decoded) { }

    // The bytes as a picture still to be decoded, when their header is that of a picture whose
    // size fits the allocation limit; no picture otherwise.
    static PendingPicture encoded(const QByteArray &bytes);

    bool isNull() const { return m_decoded.isNull() && m_encoded.isEmpty(); }
    bool isLarge() const;

    // The picture, decoding its bytes when it has not been decoded yet; a null image when they
    // do not decode whole.
    QImage decode() const;

private:
    QImage m_decoded;
    QByteArray m_encoded;
    QSize m_claimedSize;
};
