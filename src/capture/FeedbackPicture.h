#pragma once

#include "capture/StockPicture.h"

#include <QObject>
#include <QTimer>

// Which picture the drop picture shows: the smiling face normally, a feedback picture for
// three ticks of Timer1 (150 ms) after a capture.
class FeedbackPicture final : public QObject
{
    Q_OBJECT

public:
    explicit FeedbackPicture(QObject *parent = nullptr);

    StockPicture shown() const { return m_shown; }
    int feedbackTicks() const { return m_feedbackTicks; }
    bool isRunning() const { return m_timer1.isActive(); }

    void showSuccess();
    void showFailure();

    // One tick of Timer1: on the third the normal picture comes back.
    void tick();

signals:
    void shownChanged(StockPicture picture);

private:
    void show(StockPicture picture);

    QTimer m_timer1;
    StockPicture m_shown = StockPicture::Smiling;
    int m_feedbackTicks = 0;
};
