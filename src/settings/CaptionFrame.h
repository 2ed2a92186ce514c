#pragma once

#include <QGroupBox>

// A frame drawn the way the dialog's twip places assume: its border runs through the middle of
// its caption, so the border's top lies half a caption's height below the frame's top, and the
// caption interrupts the top line near its left end. Qt's own group box draws the caption above
// the border instead, which would put the border through controls placed for the other way.
class CaptionFrame final : public QGroupBox
{
    Q_OBJECT

public:
    CaptionFrame(const QString &caption, QWidget *parent);

    // The rectangle whose edges the border lines follow.
    QRect borderRect() const;
    // Where the caption is drawn, over the border's top line.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
