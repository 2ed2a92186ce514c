/*
 * Checks by a trial connection whether the X display can be opened, and puts a failure into words.
 */
#include "shared/DisplayReach.h"

#include <QList>

#include <xcb/xcb.h>

namespace DisplayReach {

QString problem(const QByteArray &platform, const QByteArray &display)
{
    // "xcb:option" and "wayland;xcb" name the first platform tried before any option
    const QByteArray first = platform.split(';').constFirst().split(':').constFirst();
    // For "wayland;xcb" first is "wayland", so no X display is needed and no problem is reported.
    if (!first.isEmpty() && first != "xcb")
        return {};
    if (display.isEmpty())
        return QStringLiteral("no display: DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    // xcb_connect returns an object even on failure, which must be released as well.
    xcb_disconnect(connection);
    if (reached)
        return {};
    return QStringLiteral("cannot open display %1").arg(QString::fromLocal8Bit(display));
}

} // namespace DisplayReach
