/*
 * Paints the updater window's pictures with QPainter anew on each call, so a QGuiApplication must
 * exist before they are asked for.
 */
#include "updater/UpdaterPictures.h"

#include <QPainter>

namespace UpdaterPictures {

QPixmap backgroundPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(QColor(0xFF, 0xFF, 0xC0));
    QPainter painter(&picture);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(255, 255, 224));
    shade.setColorAt(1, QColor(250, 240, 170));
    painter.fillRect(picture.rect(), shade);
    painter.setPen(QColor(200, 180, 90));
    // With a one-pixel pen drawRect() covers one pixel more than the rectangle's width and height,
    // so a 100 × 40 picture gets a 99 × 39 rectangle, which keeps the right and bottom lines
    // inside.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

QPixmap exitPicture()
{
    QPixmap picture(42, 42);
    // A new pixmap's pixels are undefined; without this the corners around the disc could show
    // anything.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 70, 60));
    painter.drawEllipse(QRectF(2, 2, 38, 38));
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(14, 14), QPointF(28, 28));
    painter.drawLine(QPointF(28, 14), QPointF(14, 28));
    return picture;
}

QIcon updaterIcon()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(108, 175, 96));
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    painter.setBrush(Qt::white);
    // The arrow is symmetric about x = 16: a shaft 8 wide, then a head 20 wide that narrows to the
    // tip at y = 27.
    painter.drawPolygon(QPolygonF(
        { { 12, 5 }, { 20, 5 }, { 20, 15 }, { 26, 15 }, { 16, 27 }, { 6, 15 }, { 12, 15 } }));
    return QIcon(picture);
}

} // namespace UpdaterPictures
