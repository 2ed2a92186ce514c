#pragma once

#include <QRect>
#include <QString>

class QWidget;

// Window places are stored in twips (1/1440 inch): 15 twips to a pixel at 96 dots per inch.
namespace Twips {

int toPixels(int twips, qreal dotsPerInch);
int fromPixels(int pixels, qreal dotsPerInch);

// The logical dots per inch of the screen that shows the widget (96 where there is none).
qreal dotsPerInch(const QWidget *widget);

// Sets a control's place and size within its container from twips.
void place(QWidget *control, const QRect &twips);

// A new control with its caption and object name, placed by a rectangle in twips within its
// container.
template <typename Control>
Control *addControl(
    QWidget *container, const char *objectName, const QString &caption, const QRect &twips)
{
    auto *control = new Control(caption, container);
    control->setObjectName(QLatin1StringView(objectName));
    place(control, twips);
    return control;
}

} // namespace Twips
