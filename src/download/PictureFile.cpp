#include "download/PictureFile.h"

#include <QImageReader>

namespace PictureFile {

QByteArray formatOf(QIODevice &device)
{
    if (!device.seek(0))
        return {};
    return QImageReader::imageFormat(&device);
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
