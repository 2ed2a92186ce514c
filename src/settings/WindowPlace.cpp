#include "settings/WindowPlace.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace WindowPlace {

namespace {

// The least move along one axis that brings [start, start + length) into [low, low + room);
// a window larger than the screen keeps its start on the screen.
int clampInto(int start, int length, int low, int room)
{
    return std::max(low, std::min(start, low + room - length));
}

QList<QRect> eachScreen(QRect (QScreen::*area)() const)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << (screen->*area)();
    return areas;
}

} // namespace

QPoint onScreens(const QRect &window, const QList<QRect> &screens)
{
    QRegion covered;
    for (const QRect &screen : screens)
        covered += screen;
    if (screens.isEmpty() || QRegion(window).subtracted(covered).isEmpty())
        return window.topLeft();

    QPoint nearest = window.topLeft();
    double shortest = std::numeric_limits<double>::infinity();
    for (const QRect &screen : screens) {
        const QPoint place(clampInto(window.x(), window.width(), screen.x(), screen.width()),
            clampInto(window.y(), window.height(), screen.y(), screen.height()));
        // in floating point: stored places may lie far beyond any screen
        const double distance
            = std::hypot(double(place.x()) - window.x(), double(place.y()) - window.y());
        if (distance < shortest) {
            shortest = distance;
            nearest = place;
        }
    }
    return nearest;
}

QList<QRect> screenAreas()
{
    return eachScreen(&QScreen::geometry);
}

QList<QRect> availableScreenAreas()
{
    return eachScreen(&QScreen::availableGeometry);
}

} // namespace WindowPlace
