#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Twips {

constexpr qreal twipsPerInch = 1440.0;

int toPixels(int twips, qreal dotsPerInch)
{
    return int(std::lround(twips * dotsPerInch / twipsPerInch));
}

int fromPixels(int pixels, qreal dotsPerInch)
{
    return int(std::lround(pixels * twipsPerInch / dotsPerInch));
}

QRect toPixels(const QRect &twips, qreal dotsPerInch)
{
    return { toPixels(twips.x(), dotsPerInch), toPixels(twips.y(), dotsPerInch),
        toPixels(twips.width(), dotsPerInch), toPixels(twips.height(), dotsPerInch) };
}

qreal dotsPerInch(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

} // namespace Twips
