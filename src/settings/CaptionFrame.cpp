#include "settings/CaptionFrame.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace {

// the caption starts a little in from the left border, with a gap on each side of its text
constexpr int captionIndent = 6;
constexpr int captionGap = 2;

} // namespace

CaptionFrame::CaptionFrame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) { }

QRect CaptionFrame::borderRect() const
{
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect CaptionFrame::captionRect() const
{
    const QFontMetrics metrics = fontMetrics();
    return QRect(
        captionIndent, 0, metrics.horizontalAdvance(title()) + 2 * captionGap, metrics.height())
        .intersected(rect());
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // an etched line, as a Windows frame has; styles draw their group-box frame below the
    // caption's full height
    qDrawShadeRect(&painter, borderRect(), palette(), true, 1, 0);

    if (title().isEmpty())
        return;
    const QRect caption = captionRect();
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
        isEnabled(), title(), foregroundRole());
}
