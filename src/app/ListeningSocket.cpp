/*
 * Opens a listening socket at a file path and turns each connection into one connectionTaken
 * signal. listen frees the path through clearPath, then makes the socket and sets a notifier on
 * it; the notifier calls takeConnections, which empties the queue of waiting connections. After a
 * failed accept a timer takes the notifier's place for a second.
 */
#include "app/ListeningSocket.h"

#include "shared/FreeNameFile.h"
#include "shared/LogCategories.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

ListeningSocket::ListeningSocket(QObject *parent) : QObject(parent) { }

ListeningSocket::~ListeningSocket() = default;

bool ListeningSocket::listen(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Counted in encoded bytes, not characters. With Linux's 108-byte sun_path the longest name
    // has 107, and the zeroed address supplies the end mark.
    if (name.size() >= qsizetype(sizeof address.sun_path)) {
        qCWarning(lcCapture).noquote() << "the single-instance socket" << path << "is too long";
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    // bind fails on a path that exists; the length is checked before, so nothing is moved for a
    // path that cannot be used
    if (!clearPath(path))
        return false;
    // non-blocking, because takeConnections accepts until EAGAIN and would otherwise hang the
    // event loop
    m_socket = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // chmod stands between bind, which creates the file, and listen, before which connecting is
    // refused: nobody connects under the mode bind gave it
    if (!m_socket.isOpen()
        || ::bind(m_socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0
        || ::listen(m_socket.get(), SOMAXCONN) != 0) {
        qCWarning(lcCapture).noquote()
            << "cannot listen on the single-instance socket" << path << ':' << lastError();
        m_socket.close();
        return false;
    }
    m_notifier = new QSocketNotifier(m_socket.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ListeningSocket::takeConnections);
    return true;
}

// Removes a socket without asking whether anyone still listens on it, so the caller must already
// be the only one entitled to the path.
bool ListeningSocket::clearPath(const QString &path) const
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // lstat does not follow a link, so the link itself is judged and moved, not its target
    if (::lstat(name.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISSOCK(status.st_mode))
        return ::unlink(name.constData()) == 0 || errno == ENOENT;
    const std::optional<QString> aside
        = FreeNameFile::place(path, path + QStringLiteral(".in-the-way"));
    if (!aside) {
        qCWarning(lcCapture).noquote() << path << "stands where the single-instance socket goes"
                                       << "and cannot be moved:" << lastError();
        return false;
    }
    qCWarning(lcCapture).noquote() << path << "stood where the single-instance socket goes;"
                                   << "it was moved to" << *aside;
    return true;
}

void ListeningSocket::takeConnections()
{
    for (;;) {
        const int connection = ::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ::close(connection);
            emit connectionTaken();
            continue;
        }
        // a signal came in between, or the client gave up; others may still be waiting
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // the connection stays waiting; asking again at once would only spin
        qCWarning(lcCapture).noquote()
            << "the single-instance socket could not take a connection:" << lastError()
            << "- trying again in a second";
        // the notifier would fire again as long as a connection waits
        m_notifier->setEnabled(false);
        QTimer::singleShot(1000, this, [this] {
            m_notifier->setEnabled(true);
            // if this fails too, it switches the notifier off again and sets the next timer
            takeConnections();
        });
        return;
    }
}
