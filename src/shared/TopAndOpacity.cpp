#include "shared/TopAndOpacity.h"

#include "shared/WindowSystem.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

void applyFlags(QWidget *window, Qt::WindowFlags flags)
{
    QWindow *native = window->windowHandle();
    if (!native) {
        window->setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would hide the window and re-create its native window: it would
    // flicker, lose its place and leave whoever holds the old one (a window manager's rules, a
    // taskbar, a screen reader) with nothing. The platform window takes the change as it is.
    native->setFlags(flags);
    window->overrideWindowFlags(flags);
}

} // namespace

void setTopAndOpacity(QWidget *window, bool stayOnTop, int &opacity, bool &clickThrough)
{
    opacity = std::clamp(opacity, 0, 255);

    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowTransparentForInput, clickThrough);
    flags.setFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (flags != window->windowFlags())
        applyFlags(window, flags);

    const qreal level = opacity / 255.0;
    if (window->windowOpacity() != level)
        window->setWindowOpacity(level);

    if (stayOnTop && window->isVisible())
        window->raise();
    // on an idle desktop Qt would keep these requests queued until its next event
    WindowSystem::flush();
}
