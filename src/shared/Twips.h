#pragma once

#include <QRect>

class QWidget;

// Window places are stored in twips (1/1440 inch): 15 twips to a pixel at 96 dots per inch.
namespace Twips {

int toPixels(int twips, qreal dotsPerInch);
int fromPixels(int pixels, qreal dotsPerInch);

// The logical dots per inch of the screen that shows the widget (96 where there is none).
qreal dotsPerInch(const QWidget *widget);

// Sets a control's place and size within its container from twips.
void place(QWidget *control, const QRect &twips);

} // namespace Twips
