/*
 * Paints in 48 × 48 logical units: a rounded tile first, then the arrow and the tray over it.
 */
#include "about/AboutDecoration.h"

#include <QPainter>
#include <QPainterPath>

QPixmap aboutDecoration(qreal devicePixelRatio)
{
    // The size is in device pixels, 72 × 72 at a ratio of 1.5; setting the ratio before painting
    // keeps the coordinates below within 48.
    QPixmap picture(QSize(48, 48) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, so the corners outside the tile need clearing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 110, 105), 2));
    painter.setBrush(QColor(192, 231, 228));
    painter.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);

    QPainterPath arrow;
    arrow.moveTo(20, 8);
    arrow.lineTo(28, 8);
    arrow.lineTo(28, 22);
    arrow.lineTo(35, 22);
    arrow.lineTo(24, 34);
    arrow.lineTo(13, 22);
    arrow.lineTo(20, 22);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 90, 160));
    painter.drawPath(arrow);

    painter.setPen(QPen(QColor(30, 90, 160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({ { 10, 31 }, { 10, 39 }, { 38, 39 }, { 38, 31 } }));
    return picture;
}
