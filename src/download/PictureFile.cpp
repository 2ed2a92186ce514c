#include "download/PictureFile.h"

#include <QImage>
#include <QImageReader>

namespace {

// The bytes that close a whole file of the formats that mark their end: PNG's IEND chunk, the
// JPEG end-of-image marker, the GIF trailer. Their decoders may take a file cut short, padded
// with grey, for a whole one.
QByteArray endMarkOf(const QByteArray &format)
{
    if (format == "png")
        return QByteArray::fromHex("0000000049454e44ae426082");
    if (format == "jpeg")
        return QByteArray::fromHex("ffd9");
    if (format == "gif")
        return QByteArray::fromHex("3b");
    return {};
}

bool endsWith(QIODevice &device, const QByteArray &mark)
{
    if (mark.isEmpty())
        return true;
    const qint64 size = device.size();
    return size >= mark.size() && device.seek(size - mark.size())
        && device.read(mark.size()) == mark;
}

} // namespace

namespace PictureFile {

QByteArray formatOf(QIODevice &device)
{
    if (!device.seek(0))
        return {};
    return QImageReader::imageFormat(&device);
}

QByteArray wholePictureFormat(QIODevice &device)
{
    const QByteArray format = formatOf(device);
    if (format.isEmpty() || !endsWith(device, endMarkOf(format)) || !device.seek(0))
        return {};
    QImageReader reader(&device, format);
    // the bytes claimed this format; no other decoder is asked
    reader.setDecideFormatFromContent(false);
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return format;
}

QString extensionOf(const QByteArray &format)
{
    return u'.' + QString::fromLatin1(format == "jpeg" ? QByteArray("jpg") : format);
}

bool isPictureName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (fileName.startsWith(u'.') || dot < 0)
        return false;
    return QImageReader::supportedImageFormats().contains(fileName.mid(dot + 1).toLower().toUtf8());
}

} // namespace PictureFile
