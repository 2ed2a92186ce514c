/*
 * Gives a text label the look and behaviour of a link: the constructor sets font, colour, cursor
 * and focus policy, and mouse and keyboard input both end in clicked().
 */
#include "shared/BlueLinkLabel.h"

#include "shared/ShownAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

// Initialised for the effect of the call; nothing reads the value.
[[maybe_unused]] const bool accessible = ShownAccessible::use("BlueLinkLabel", QAccessible::Link);

} // namespace

BlueLinkLabel::BlueLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(blue);
    setCursor(Qt::PointingHandCursor);
    // QLabel takes no focus by default; without this the key handler and the focus frame would
    // never come into play.
    setFocusPolicy(Qt::StrongFocus);
}

void BlueLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // a press dragged off the label and released elsewhere is no click
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void BlueLinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Returning without the base call leaves the event accepted, so Enter does not travel on
        // to the parent, such as a dialog's default button.
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void BlueLinkLabel::paintEvent(QPaintEvent *event)
{
    // The text goes first so that the focus frame lies on top of it.
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
