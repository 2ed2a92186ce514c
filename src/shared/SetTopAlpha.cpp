#include "SetTopAlpha.h"

#include "WindowSystem.h"

#include <QWidget>

#include <algorithm>

void SetTopAlpha(QWidget *window, bool stayOnTop, int &opacity, bool &clickThrough)
{
    opacity = std::clamp(opacity, 0, 255);

    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, clickThrough);
    flags.setFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (flags != window->windowFlags()) {
        // changing the flags hides the window and may re-create its native window, which a
        // window manager then places as it sees fit: ask for the old place again, read from the
        // window system, as Qt's own idea of it can be stale under a reparenting window manager
        const bool wasVisible = window->isVisible();
        const QPoint place = WindowSystem::place(window);
        window->setWindowFlags(flags);
        if (wasVisible) {
            window->move(place);
            window->show();
        }
    }

    const qreal level = opacity / 255.0;
    if (window->windowOpacity() != level)
        window->setWindowOpacity(level);

    if (stayOnTop && window->isVisible())
        window->raise();
    // on an idle desktop Qt would keep these requests queued until its next event
    WindowSystem::flush();
}
