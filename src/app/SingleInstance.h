#pragma once

#include <QLockFile>
#include <QObject>

class ListeningSocket;

// One program per user and display. The first start holds a lock in the user's runtime folder
// and listens on a local socket beside it; a later start asks that one to show itself and ends,
// so two copies never write the same set.ini and picture number.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // folder: private to the user (the runtime folder); name: the lock's and socket's name.
    SingleInstance(const QString &folder, const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The name for this program on the display that the application shows its windows on.
    static QString nameForDisplay();

    // True for the first start, which from then on hears later ones; false when another copy
    // runs and has been asked to show itself. A folder without a lock to take (none, or not
    // writable) lets every start run.
    bool claim();

signals:
    // A later start asked this one to show itself.
    void showRequested();

private:
    void askRunningToShow() const;

    QString m_socketPath;
    QLockFile m_lock;
    ListeningSocket *m_server = nullptr;
};
