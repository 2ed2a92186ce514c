/*
 * Shows a feedback picture at once and lets a repeating timer count the ticks until the smiling
 * face returns.
 */
#include "capture/FeedbackPicture.h"

FeedbackPicture::FeedbackPicture(QObject *parent) : QObject(parent)
{
    m_timer1.setInterval(150);
    connect(&m_timer1, &QTimer::timeout, this, &FeedbackPicture::tick);
}

void FeedbackPicture::showSuccess()
{
    show(StockPicture::ThumbsUp);
}

void FeedbackPicture::showFailure()
{
    show(StockPicture::Sweating);
}

void FeedbackPicture::show(StockPicture picture)
{
    m_shown = picture;
    emit shownChanged(picture);
    // a second feedback within the three ticks keeps counting from the first
    if (!m_timer1.isActive())
        m_timer1.start();
}

void FeedbackPicture::tick()
{
    // The third tick comes about 450 ms after the first feedback; one that follows at 400 ms is
    // therefore seen for only about 50 ms.
    if (++m_feedbackTicks < 3)
        return;
    m_feedbackTicks = 0;
    m_timer1.stop();
    m_shown = StockPicture::Smiling;
    emit shownChanged(m_shown);
}
