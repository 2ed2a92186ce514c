/*
 * Paints the progress bar as an image from two small colour tables, one for the empty track and
 * one for the green fill. Each table becomes a 16-pixel-wide picture, whose caps are copied as
 * they are and whose middle is stretched. The track goes down first over the whole width, then the
 * fill covers its left part as far as the computed fill width. A separate function gives the bar's
 * outline as a region.
 */
#include "updater/ProgressBarDrawing.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace ProgressBarDrawing {

namespace {

// One row of a picture: the outer columns 0 and 15, column 1, columns 2–13 and column 14.
struct Row
{
    QRgb outer, inner, middle, innerRight;
};

// Rows run from top to bottom, and the colours are plain 0xRRGGBB without an alpha byte.
constexpr std::array<Row, height> trackRows = { {
    { 0xFFFFFF, 0xD4E5EB, 0xCCDFE7, 0xD4E5EB },
    { 0xCFE0E8, 0xEDF4F6, 0xFFFFFF, 0xEDF4F6 },
    { 0xC9DCE5, 0xFCFDFD, 0xFCFDFD, 0xFBFCFC },
    { 0xC9DCE5, 0xFCFDFD, 0xFCFDFD, 0xFBFCFC },
    { 0xC8DBE3, 0xF8F9F9, 0xF8F9F9, 0xF5F7F7 },
    { 0xC6D9E2, 0xF1F4F5, 0xF1F4F5, 0xEEF1F2 },
    { 0xC4D7E0, 0xE7ECED, 0xE7ECED, 0xE7ECED },
    { 0xC3D5DE, 0xE1E8E9, 0xE1E8E9, 0xE1E8E9 },
    { 0xC1D3DD, 0xDEE6E8, 0xDEE6E8, 0xDFE6E8 },
    { 0xC1D3DD, 0xDEE6E8, 0xDEE6E8, 0xDFE6E8 },
    { 0xC4D5DE, 0xDAE6EA, 0xE6EFF1, 0xDAE6EA },
    { 0xFFFFFF, 0xC3D4DD, 0xBED0DA, 0xC3D4DD },
} };

constexpr std::array<Row, height> fillRows = { {
    { 0xFFFFFF, 0xD4E5EB, 0xCCDFE7, 0xD4E5EB },
    { 0xCFE0E8, 0xDFEDDF, 0xE9F5DB, 0xDFEDDF },
    { 0xC9DCE5, 0xE6F3DA, 0xC2E2A1, 0xE6F3DA },
    { 0xC9DCE5, 0xE6F3DA, 0xC2E2A1, 0xE6F3DA },
    { 0xC8DBE3, 0xE3F1D3, 0xB7DC98, 0xE3F1D3 },
    { 0xC6D9E2, 0xDFEFC7, 0xA7D38C, 0xDFEFC7 },
    { 0xC4D7E0, 0xDBECBB, 0x87C06E, 0xDBECBC },
    { 0xC3D5DE, 0xCEEAAF, 0x79B767, 0xCEEAB0 },
    { 0xC1D3DD, 0xB8E7A3, 0x6CAF60, 0xB8E7A4 },
    { 0xC1D3DD, 0xB8E7A3, 0x6CAF60, 0xB8E7A3 },
    { 0xC4D5DE, 0xACDFAD, 0xA3E599, 0xACDFAD },
    { 0xFFFFFF, 0xC3D4DD, 0xBED0DA, 0xC3D4DD },
} };

QImage picture(const std::array<Row, height> &rows)
{
    QImage image(16, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const Row &row = rows[std::size_t(y)];
        for (int x = 0; x < 16; ++x) {
            const QRgb colour = x == 0 || x == 15 ? row.outer
                : x == 1                          ? row.inner
                : x == 14                         ? row.innerRight
                                                  : row.middle;
            // qRgb puts in the opaque alpha byte that the table values lack.
            image.setPixel(x, y, qRgb(qRed(colour), qGreen(colour), qBlue(colour)));
        }
    }
    return image;
}

// Halves go to the even neighbour, as the bar has always rounded.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

// Copies a column range of a picture, stretched to the target width, pixels unchanged.
void copy(QPainter &painter, const QImage &source, int sourceX, int sourceWidth, int x, int width)
{
    // Empty or negative widths draw nothing, so callers can pass width - 4 or a fill of 0
    // unchecked.
    if (width <= 0 || sourceWidth <= 0)
        return;
    painter.drawImage(QRect(x, 0, width, height), source, QRect(sourceX, 0, sourceWidth, height));
}

} // namespace

QImage trackPicture()
{
    return picture(trackRows);
}

QImage fillPicture()
{
    return picture(fillRows);
}

int fillWidth(double value, double max, int width)
{
    // Dividing by 0 would give infinity or NaN, which cannot be converted to int.
    if (max == 0)
        return width;
    // 25 of 100 on a bar 10 wide gives 2.5, so 2 pixels.
    return roundEven(value / max * width);
}

QImage draw(double value, double max, int width)
{
    // A QImage of width 0 is null and cannot be painted on, hence at least one pixel.
    QImage image(std::max(width, 1), height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);

    // Built on the first call and reused by later ones.
    static const QImage track = trackPicture();
    copy(painter, track, 0, 2, 0, 2);
    copy(painter, track, 2, 12, 2, width - 4);
    copy(painter, track, 14, 2, width - 2, 2);

    static const QImage fill = fillPicture();
    const int filled = fillWidth(value, max, width);
    // From 5 pixels on, both caps fit with at least one middle pixel between them: 100 gives 2 +
    // 96 + 2. A narrower fill takes just the leftmost columns of the picture, without a right cap.
    if (filled >= 5) {
        copy(painter, fill, 0, 2, 0, 2);
        copy(painter, fill, 2, 12, 2, filled - 4);
        copy(painter, fill, 14, 2, filled - 2, 2);
    } else {
        copy(painter, fill, 0, filled, 0, filled);
    }
    return image;
}

QRegion outline(int width, int barHeight)
{
    const int right = width;
    const int bottom = barHeight;
    // One pixel more each way, so the last column is width and the last row barHeight, where the
    // corners are cut.
    QRegion region(0, 0, width + 1, barHeight + 1);
    for (const QPoint corner :
        { QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom) })
        region -= QRegion(corner.x(), corner.y(), 1, 1);
    return region;
}

} // namespace ProgressBarDrawing
