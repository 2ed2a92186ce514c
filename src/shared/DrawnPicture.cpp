#include "shared/DrawnPicture.h"

DrawnPicture::DrawnPicture(QWidget *parent) : QLabel(parent) { }

void DrawnPicture::setDrawing(Drawing drawing)
{
    m_drawing = std::move(drawing);
    draw();
}

void DrawnPicture::paintEvent(QPaintEvent *event)
{
    // the window may have moved to a screen of another scale since the picture was drawn
    if (m_drawing && !qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF()))
        draw();
    QLabel::paintEvent(event);
}

void DrawnPicture::draw()
{
    setPixmap(m_drawing(devicePixelRatioF()));
}
