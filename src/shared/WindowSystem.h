#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

// The few things that must be asked of the window system itself, not of Qt's picture of it.
namespace WindowSystem {

// Sends the requests Qt has queued (opacity, stacking) at once instead of at its next event.
void flush();

// The window's top left corner on the screen as the window system has it, in Qt's
// device-independent pixels like every other place in the program. Under a window manager that
// reparents frameless windows Qt's own idea can lag behind (it may still say 0,0); elsewhere
// this is QWidget::pos().
QPoint place(const QWidget *window);

// Shows the window, restored if it was minimized, in front of the others and with the focus:
// what every menu item or button that opens a window does.
void bringForward(QWidget &window);

// The one window of its kind that held keeps: brought forward, or first made by make() when none
// is open. A closed window is hidden at once but deleted only when control returns to the event
// loop, so a hidden one counts as gone.
template <typename Window, typename Make>
Window &openOnce(QPointer<Window> &held, Make &&make)
{
    if (!held || held->isHidden())
        held = make();
    bringForward(*held);
    return *held;
}

} // namespace WindowSystem
