#pragma once

#include "shared/UniqueFd.h"

#include <QObject>

class QSocketNotifier;

// SIGTERM, with which a session ends its programs, turned into a signal on the user-interface
// thread, where the program can still keep what it must before it ends. One at a time.
class TerminationSignal final : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignal(QObject *parent = nullptr);
    // SIGTERM ends the process at once again.
    ~TerminationSignal() override;

signals:
    void received();

private:
    void readPending();

    // the handler writes a byte into one end, the event loop reads it from the other
    UniqueFd m_signalledEnd;
    UniqueFd m_readEnd;
    QSocketNotifier *m_notifier = nullptr;
};
