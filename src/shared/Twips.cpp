/*
 * Converts between twips and pixels through a screen's logical resolution; place() looks that up
 * once and puts all four numbers of the rectangle through toPixels().
 */
#include "shared/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Twips {

constexpr qreal twipsPerInch = 1440.0;

int toPixels(int twips, qreal dotsPerInch)
{
    // Rounds to the nearest pixel, so a round trip can shift a value: 100 twips at 96 dpi are
    // 6.67, so 7 pixels, which go back to 105 twips.
    return int(std::lround(twips * dotsPerInch / twipsPerInch));
}

int fromPixels(int pixels, qreal dotsPerInch)
{
    return int(std::lround(pixels * twipsPerInch / dotsPerInch));
}

qreal dotsPerInch(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

void place(QWidget *control, const QRect &twips)
{
    const qreal dpi = dotsPerInch(control);
    control->setGeometry(toPixels(twips.x(), dpi), toPixels(twips.y(), dpi),
        toPixels(twips.width(), dpi), toPixels(twips.height(), dpi));
}

} // namespace Twips
