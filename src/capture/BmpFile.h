#pragma once

class QImage;
class QFileDevice;

// Writes a picture in the Windows bitmap file format. A 1-bit or 8-bit palette picture keeps its
// depth and palette; any other is written with 32 bits a pixel, the depth of a dropped bitmap,
// straight from its pixel rows when it holds them in that layout already.
namespace BmpFile {

bool write(const QImage &image, QFileDevice &file);

} // namespace BmpFile
