/*
 * Paints one of three small feedback pictures, a smiling face, a thumbs-up or a sweating face,
 * onto a white square. All shapes use fixed coordinates in a 40 by 40 logical square, so changing
 * the side alone would crop them or leave a margin.
 */
#include "capture/StockPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int side = 40;
const QColor faceYellow(255, 214, 51);
const QColor outline(120, 80, 10);

// Leaves the painter without a pen and with a filled brush, so callers set both again before
// drawing the mouth.
void drawFace(QPainter &painter)
{
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(faceYellow);
    painter.drawEllipse(QRectF(2, 2, 36, 36));
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    painter.drawEllipse(QRectF(12, 12, 4, 6));
    painter.drawEllipse(QRectF(24, 12, 4, 6));
}

void drawSmilingFace(QPainter &painter)
{
    drawFace(painter);
    painter.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock; from
    // -20 degrees a span of -140 runs clockwise through the bottom to -160, which curves the mouth
    // upwards.
    painter.drawArc(QRectF(10, 12, 20, 18), -20 * 16, -140 * 16);
}

void drawSweatingFace(QPainter &painter)
{
    drawFace(painter);
    painter.setPen(QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(13, 29), QPointF(27, 27));

    QPainterPath drop;
    drop.moveTo(33, 6);
    drop.cubicTo(29, 13, 30, 18, 33, 18);
    // The second curve ends at the tip where the path began, closing the drop's outline.
    drop.cubicTo(36, 18, 37, 13, 33, 6);
    painter.setPen(QPen(QColor(20, 90, 200), 1));
    painter.setBrush(QColor(110, 180, 255));
    painter.drawPath(drop);
}

void drawThumbsUp(QPainter &painter)
{
    const QColor skin(250, 200, 120);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(skin);
    // the thumb
    QPainterPath thumb;
    thumb.moveTo(15, 17);
    thumb.lineTo(20, 5);
    thumb.cubicTo(23, 3, 26, 5, 25, 9);
    thumb.lineTo(23, 17);
    thumb.closeSubpath();
    painter.drawPath(thumb);
    // the closed fingers
    painter.drawRoundedRect(QRectF(13, 16, 20, 20), 5, 5);
    // Lines at y = 21, 26 and 31 split the block into four fingers.
    for (int y = 21; y <= 31; y += 5)
        painter.drawLine(QPointF(24, y), QPointF(33, y));
    // the cuff
    painter.setBrush(QColor(40, 110, 200));
    painter.drawRect(QRectF(5, 17, 8, 19));
}

} // namespace

QPixmap stockPicture(StockPicture picture, qreal devicePixelRatio)
{
    // drawn in logical pixels: the painter scales them to the device pixels
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined, so it is filled before anything is painted on it.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case StockPicture::Smiling:
        drawSmilingFace(painter);
        break;
    case StockPicture::ThumbsUp:
        drawThumbsUp(painter);
        break;
    case StockPicture::Sweating:
        drawSweatingFace(painter);
        break;
    }
    return pixmap;
}
