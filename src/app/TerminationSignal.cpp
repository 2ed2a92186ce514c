/*
 * Carries SIGTERM into the event loop through a socket pair: onTerminate writes a byte to the end
 * in signalledEnd, and the notifier on the other end calls readPending, which emits received.
 */
#include "app/TerminationSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// a signal handler may do little more than write a byte for the event loop to find
int signalledEnd = -1;

void onTerminate(int)
{
    // the interrupted code may be about to read errno, which write can change
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalledEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignal::TerminationSignal(QObject *parent) : QObject(parent)
{
    int ends[2] = { -1, -1 };
    // on failure m_notifier stays null, SIGTERM keeps its former effect and the destructor has
    // nothing to undo
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    m_signalledEnd = UniqueFd(ends[0]);
    m_readEnd = UniqueFd(ends[1]);
    signalledEnd = m_signalledEnd.get();
    m_notifier = new QSocketNotifier(m_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::readPending);

    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignal::~TerminationSignal()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    // deleted here, before the members close the descriptor it watches
    delete m_notifier;
    signalledEnd = -1;
}

void TerminationSignal::readPending()
{
    char bytes[16];
    // empties the non-blocking socket, so signals that came close together give one received
    while (::read(m_readEnd.get(), bytes, sizeof bytes) > 0) { }
    emit received();
}
