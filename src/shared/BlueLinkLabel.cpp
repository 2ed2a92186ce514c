#include "shared/BlueLinkLabel.h"

#include <QMouseEvent>

BlueLinkLabel::BlueLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
}

void BlueLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // a press dragged off the label and released elsewhere is no click
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}
