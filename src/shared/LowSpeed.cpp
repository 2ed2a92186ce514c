/*
 * A repeating timer ends each period by comparing the running total with the total at the last
 * check; a shortfall stops it and emits tooSlow().
 */
#include "shared/LowSpeed.h"

LowSpeedWatch::LowSpeedWatch(const LowSpeedRule &rule, QObject *parent) : QObject(parent)
{
    setRule(rule);
    connect(&m_timer, &QTimer::timeout, this, &LowSpeedWatch::check);
}

void LowSpeedWatch::setRule(const LowSpeedRule &rule)
{
    m_rule = rule;
    m_timer.setInterval(rule.period);
}

void LowSpeedWatch::start()
{
    m_received = 0;
    m_receivedAtCheck = 0;
    m_timer.start();
}

void LowSpeedWatch::stop()
{
    m_timer.stop();
}

QString LowSpeedWatch::reason() const
{
    return tr("less than %1 bytes a second for %2 s")
        .arg(m_rule.bytesPerSecond)
        .arg(std::chrono::duration<double>(m_rule.period).count());
}

void LowSpeedWatch::check()
{
    // The period counts milliseconds: 1024 bytes a second over 30000 ms needs 30720 bytes, and
    // exactly that many passes.
    const qint64 least = m_rule.bytesPerSecond * m_rule.period.count() / 1000;
    if (m_received - m_receivedAtCheck < least) {
        // Stopped before the signal, so that a slot may call start() again.
        m_timer.stop();
        emit tooSlow();
        return;
    }
    m_receivedAtCheck = m_received;
}
