#pragma once

#include <QByteArray>
#include <QString>

// Whether the window system that Qt is about to use can be reached. Asked before the
// QApplication is made, because Qt aborts the program when it cannot open its display.
namespace DisplayReach {

// Empty when the platform can show windows; otherwise why not, in a few words. platform is
// Qt's platform choice as QT_QPA_PLATFORM or -platform give it (empty: Qt's default, X11),
// display the X display's name. Only X11 is checked: other platforms report for themselves.
QString problem(const QByteArray &platform, const QByteArray &display);

} // namespace DisplayReach
