#include "capture/DroppedData.h"

#include <QImageReader>
#include <QMimeData>
#include <QSet>
#include <QUrl>

namespace {

const QString plainText = QStringLiteral("text/plain");
const QString plainUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString octetStream = QStringLiteral("application/octet-stream");
const QString mozNativeImage = QStringLiteral("application/x-moz-nativeimage");
const QString wmf = QStringLiteral("image/x-wmf");
const QString emf = QStringLiteral("image/x-emf");
const QString png = QStringLiteral("image/png");
const QString qtImage = QStringLiteral("application/x-qt-image");

// The image/* types Qt's image plug-ins decode into pixels (not the vector ones).
const QStringList &rasterTypes()
{
    static const QStringList types = [] {
        QStringList result;
        for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
            if (type.startsWith("image/") && !type.contains("svg"))
                result.append(QString::fromLatin1(type));
        }
        return result;
    }();
    return types;
}

// Qt's default limit (128 MiB) refuses camera photos of 36 megapixels and more; a picture whose
// header claims more than this is refused before anything is allocated for it.
constexpr qint64 largestPictureBytes = qint64(100'000'000) * 4;

// Bytes not tried before: a large picture as they are, a small one decoded; no picture when
// they are none or do not decode.
PendingPicture decodedOnce(const QByteArray &bytes, QList<QByteArray> &tried)
{
    if (bytes.isEmpty() || tried.contains(bytes))
        return {};
    tried.append(bytes);
    const PendingPicture encoded = PendingPicture::encoded(bytes);
    if (encoded.isNull() || encoded.isLarge())
        return encoded;
    const QImage decoded = encoded.decode();
    return decoded.isNull() ? PendingPicture() : PendingPicture(decoded);
}

bool mirrorsLocalFiles(const QList<QUrl> &urls, const QByteArray &text)
{
    // a set, so that a drag of many thousand files is checked in linear time
    QSet<QString> files;
    files.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            return false;
        files.insert(url.toLocalFile());
    }
    const QStringList lines = QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    return std::all_of(lines.cbegin(), lines.cend(), [&files](const QString &line) {
        const QString entry = line.trimmed();
        // a path as it is, a file's URL (encoded or not) by the path it names
        return entry.isEmpty() || files.contains(entry)
            || (entry.startsWith(QLatin1StringView("file:"))
                && files.contains(QUrl(entry).toLocalFile()));
    });
}

} // namespace

DroppedData::DroppedData(const QMimeData &data) : m_data(data)
{
    // decoding happens inside QMimeData too, so the limit is set before any data is read
    static const bool limitRaised = [] {
        QImageReader::setAllocationLimit(int((largestPictureBytes + (1 << 20) - 1) >> 20));
        return true;
    }();
    Q_UNUSED(limitRaised);
}

bool DroppedData::offers(ClipboardFormat format) const
{
    switch (format) {
    case ClipboardFormat::CF_TEXT:
        return offersPlainText() && !textMirrorsLocalFiles();
    case ClipboardFormat::CF_BITMAP:
        return m_data.hasFormat(mozNativeImage) || offers(ClipboardFormat::CF_DIB);
    case ClipboardFormat::CF_METAFILEPICT:
        return m_data.hasFormat(wmf);
    case ClipboardFormat::CF_DIB:
        return m_data.hasImage() || offersRasterType() || streamIsPicture();
    case ClipboardFormat::CF_ENHMETAFILE:
        return m_data.hasFormat(emf);
    }
    return false;
}

PendingPicture DroppedData::pendingPicture() const
{
    QList<QByteArray> tried;
    if (m_data.hasImage()) {
        // From another program, the bytes of its best form: a Qt program's own PNG, else the
        // first type that Qt reads, PNG first. In this process no bytes, but the picture itself.
        const PendingPicture picture = decodedOnce(m_data.data(qtImage), tried);
        if (!picture.isNull())
            return picture;
        if (tried.isEmpty()) {
            const QImage image = qvariant_cast<QImage>(m_data.imageData());
            if (!image.isNull())
                return PendingPicture(image);
        }
    }
    // then the other forms, only where their bytes differ: PNG first, as it keeps every pixel,
    // then in the drop's own order, where a browser lists its best form first
    QStringList types;
    for (const QString &type : m_data.formats()) {
        if (rasterTypes().contains(type))
            types.insert(type == png ? 0 : types.size(), type);
    }
    for (const QString &type : std::as_const(types)) {
        const PendingPicture picture = decodedOnce(m_data.data(type), tried);
        if (!picture.isNull())
            return picture;
    }
    return m_data.hasFormat(octetStream) ? decodedOnce(streamBytes(), tried) : PendingPicture();
}

const QByteArray &DroppedData::text() const
{
    static const QByteArray none;
    return offers(ClipboardFormat::CF_TEXT) ? textBytes() : none;
}

bool DroppedData::offersPlainText() const
{
    // hasText() would also count a bare list of URLs
    return m_data.hasFormat(plainText) || m_data.hasFormat(plainUtf8Text);
}

// File managers put a text copy of the dragged files' paths (or URLs) beside the file list.
bool DroppedData::textMirrorsLocalFiles() const
{
    if (!m_textMirrorsLocalFiles)
        m_textMirrorsLocalFiles = m_data.hasUrls() && mirrorsLocalFiles(m_data.urls(), textBytes());
    return *m_textMirrorsLocalFiles;
}

bool DroppedData::offersRasterType() const
{
    const QStringList &types = rasterTypes();
    return std::any_of(types.cbegin(), types.cend(),
        [this](const QString &type) { return m_data.hasFormat(type); });
}

// The bytes themselves, the type that names its encoding first; Qt takes both as UTF-8.
const QByteArray &DroppedData::textBytes() const
{
    if (!m_textBytes)
        m_textBytes = m_data.data(m_data.hasFormat(plainUtf8Text) ? plainUtf8Text : plainText);
    return *m_textBytes;
}

// Judged by its header alone: whether the bytes decode is found when the picture is read.
bool DroppedData::streamIsPicture() const
{
    return m_data.hasFormat(octetStream) && !PendingPicture::encoded(streamBytes()).isNull();
}

const QByteArray &DroppedData::streamBytes() const
{
    if (!m_streamBytes)
        m_streamBytes = m_data.data(octetStream);
    return *m_streamBytes;
}
