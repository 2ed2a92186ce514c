#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// What makes a downloaded file a picture of the picture folder: its bytes and its name.
namespace PictureFile {

// The picture format that the bytes of device hold, as Qt names it ("png", "jpeg"); empty when
// they hold no picture that Qt can read.
QByteArray formatOf(QIODevice &device);

// The format that the bytes of device claim, when they are one whole picture of it: they decode
// completely within the allocation limit and, for the formats that mark their end, end there.
// Empty for a picture cut short, or for a picture's signature in front of a page or a script.
QByteArray wholePictureFormat(QIODevice &device);

// The extension of a file of that format, with its dot: ".jpg" for "jpeg".
QString extensionOf(const QByteArray &format);

// Whether fileName may stand in the picture folder as it is: not hidden, and ending in the
// extension of a picture format.
bool isPictureName(const QString &fileName);

} // namespace PictureFile
