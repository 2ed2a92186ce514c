/*
 * Paints the handle and turns presses on it into a menu request or a move of the whole window. A
 * move is left to the window system where it agrees; otherwise m_grab, set by the press, makes the
 * mouse events do it.
 */
#include "capture/DragHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

DragHandle::DragHandle(QWidget *parent) : QWidget(parent)
{
    setToolTip(tr("drag"));
    setAccessibleName(tr("Menu — drag to move"));
    setAccessibleDescription(tr("Right-click, or press the menu key, for the menu"));
}

void DragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(121, 193, 233));
}

void DragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit menuRequested(event->position().toPoint());
        return;
    }
    QWindow *window = this->window()->windowHandle();
    if (window && window->startSystemMove())
        return;
    // no window manager to move it: follow the pointer until the button is released
    m_grab = event->globalPosition().toPoint() - this->window()->pos();
}

void DragHandle::mouseMoveEvent(QMouseEvent *event)
{
    // With the window at (100, 50) and a press at (110, 60) m_grab is (10, 10); a pointer at (130,
    // 70) then puts the window at (120, 60).
    if (m_grab)
        window()->move(event->globalPosition().toPoint() - *m_grab);
}

void DragHandle::mouseReleaseEvent(QMouseEvent *)
{
    m_grab.reset();
}
