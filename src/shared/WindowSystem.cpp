/*
 * Talks to the X server over Qt's own connection when the application runs on X11, and otherwise
 * falls back to Qt's view or does nothing. place() waits for the server's answer, while flush()
 * only sends what is queued; bringForward() needs Qt alone.
 */
#include "shared/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace WindowSystem {

namespace {

xcb_connection_t *x11Connection()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window system counts device pixels. Qt keeps each screen's top left corner where the
// window system has it and scales the screen's contents from there.
QPoint fromDevicePixels(const QPoint &place, const QScreen *screen)
{
    if (!screen)
        return place;
    // With a screen at 1920,0 and a ratio of 2, the device place 2320,200 is 400,200 from the
    // origin, halved to 200,100, which gives 2120,100.
    const QPoint origin = screen->geometry().topLeft();
    return origin + (place - origin) / screen->devicePixelRatio();
}

} // namespace

void flush()
{
    if (xcb_connection_t *connection = x11Connection())
        xcb_flush(connection);
}

QPoint place(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    // winId() would create a native window for a widget that has none yet, so this is tested
    // first.
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return window->pos();

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_translate_coordinates_cookie_t cookie
        = xcb_translate_coordinates(connection, xcb_window_t(window->winId()), root, 0, 0);
    xcb_translate_coordinates_reply_t *reply
        = xcb_translate_coordinates_reply(connection, cookie, nullptr);
    if (!reply)
        return window->pos();
    const QPoint place(reply->dst_x, reply->dst_y);
    // An xcb reply is allocated with malloc and belongs to the caller.
    std::free(reply);
    return fromDevicePixels(place, window->screen());
}

void bringForward(QWidget &window)
{
    // Clears only the minimized bit, so a maximized window comes back maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace WindowSystem
