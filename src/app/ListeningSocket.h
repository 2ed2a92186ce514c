#pragma once

#include "shared/UniqueFd.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// A local (Unix) socket listening at a path, which takes each connection, closes it and reports
// it. A failed accept, as with a full descriptor table, never ends the listening: it is logged,
// and the waiting connections are taken a second later, or as soon after that as descriptors are
// free again.
class ListeningSocket final : public QObject
{
    Q_OBJECT

public:
    explicit ListeningSocket(QObject *parent = nullptr);
    ~ListeningSocket() override;

    // Listens at path, only for the running user. A socket standing there (left by a copy that
    // was killed) is removed; anything else (a folder, a file, a link) is moved aside under a
    // free name, with a log line, rather than left to keep every later start from reaching this
    // one. False, with a log line, when it cannot listen.
    bool listen(const QString &path);

signals:
    void connectionTaken();

private:
    bool clearPath(const QString &path) const;
    void takeConnections();

    UniqueFd m_socket;
    QSocketNotifier *m_notifier = nullptr;
};
