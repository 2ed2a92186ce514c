#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

// The one low-speed rule of every download and fetch of both programs: a transfer that receives
// less than bytesPerSecond on average over a period fails, as curl's --speed-limit and
// --speed-time have it, so that a server that drips or says nothing cannot hold it forever.
struct LowSpeedRule
{
    qint64 bytesPerSecond = 1024;
    std::chrono::milliseconds period = std::chrono::seconds(30);
};

// Watches one transfer by the rule: told how much has arrived, it says when a period brought
// too little.
class LowSpeedWatch final : public QObject
{
    Q_OBJECT

public:
    explicit LowSpeedWatch(const LowSpeedRule &rule = {}, QObject *parent = nullptr);

    void setRule(const LowSpeedRule &rule);
    const LowSpeedRule &rule() const { return m_rule; }

    // Starts a period with nothing received yet.
    void start();
    void stop();
    // What the transfer has received in all since start().
    void setReceived(qint64 bytes) { m_received = bytes; }

    // The rule in a few words, "less than 1024 bytes a second for 30 s".
    QString reason() const;

signals:
    // Once; the watch has stopped.
    void tooSlow();

private:
    void check();

    LowSpeedRule m_rule;
    QTimer m_timer;
    qint64 m_received = 0;
    qint64 m_receivedAtCheck = 0;
};
