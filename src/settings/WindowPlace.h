#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace WindowPlace {

// Where a window that would stand at `window` is put so that the user can reach it: the same
// place when every part of it lies on some screen, otherwise the place nearest to it at which
// the whole window lies on one screen. With no screens the place is kept.
QPoint onScreens(const QRect &window, const QList<QRect> &screens);

// The screens as they are now: whole, and without the panels and docks of the desktop.
QList<QRect> screenAreas();
QList<QRect> availableScreenAreas();

} // namespace WindowPlace
