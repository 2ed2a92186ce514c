#include "app/SingleInstance.h"

#include "app/ListeningSocket.h"
#include "shared/LogCategories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QThread>

SingleInstance::SingleInstance(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent)
    , m_socketPath(
          folder.isEmpty() ? QString() : QDir(folder).filePath(name + QStringLiteral(".socket")))
    , m_lock(folder.isEmpty() ? QString() : QDir(folder).filePath(name + QStringLiteral(".lock")))
{
    // held for the whole run, however long: only a dead holder makes the lock stale
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::nameForDisplay()
{
    const QString platform = QGuiApplication::platformName();
    QString display;
    if (platform == u"xcb")
        display = qEnvironmentVariable("DISPLAY");
    else if (platform.startsWith(u"wayland"))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    // one "_" for each character outside [A-Za-z0-9._-], by hand: a regular expression here
    // would load its library at every start
    const QString name = QStringLiteral("tolvane-download-%1%2").arg(platform, display);
    QString safe;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool kept
            = (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'.' || c == u'_' || c == u'-';
        safe += kept ? c : u'_';
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
    }
    return safe;
}

bool SingleInstance::claim()
{
    if (m_socketPath.isEmpty())
        return true;
    if (m_lock.tryLock(0)) {
        m_server = new ListeningSocket(this);
        connect(m_server, &ListeningSocket::connectionTaken, this, &SingleInstance::showRequested);
        m_server->listen(m_socketPath);
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return true;
    askRunningToShow();
    return false;
}

void SingleInstance::askRunningToShow() const
{
    // the running copy may have taken the lock an instant ago and not listen yet
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(1000)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(100);
    }
    qCWarning(lcCapture).noquote() << "the running copy did not answer on" << m_socketPath;
}
