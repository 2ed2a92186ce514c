#pragma once

#include <QByteArray>

// Which Qt platform the programs run on. On a Wayland desktop no client may keep its window
// above the others or place it, which would take the floating window's whole point; through
// XWayland the X11 rules hold again.
namespace PlatformChoice {

// The rule on the environment's values: "xcb" when a Wayland session offers XWayland
// (WAYLAND_DISPLAY and DISPLAY both set) and the user has chosen no platform
// (QT_QPA_PLATFORM empty); otherwise empty, leaving the choice to Qt.
QByteArray platformFor(
    const QByteArray &waylandDisplay, const QByteArray &display, const QByteArray &qpaPlatform);

// Applies the rule to this process's environment; call it before the QApplication is made.
void preferXWayland();

} // namespace PlatformChoice
