// A flood of address-only picture drops against a server that trickles each picture at
// 1.2 KB/s, just above the lowest speed: the descriptors and threads the program holds once the
// drops are in, how many downloads the server sees at once, and whether an ordinary picture drop
// is still saved meanwhile. Against the same process's descriptors and threads before the drops.
//
//   handoff_flood_bench [DROPS]   (default 300)
#include "app/DownloadHandOff.h"
#include "capture/DropPicture.h"
#include "capture/FloatingWindow.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// QDir::System makes the listing include links that lead to no ordinary file, as those of sockets
// and pipes under /proc/self/fd do; without it they would go uncounted. The descriptor that the
// listing itself opens is counted before and after the drops alike, so it cancels out in the
// difference.
int entriesIn(const QString &folder)
{
    return int(
        QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// A server that answers every request with a 1 MB picture body, 120 bytes every 100 ms.
class TrickleServer final : public QObject
{
public:
    TrickleServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Counts connections, not requests: up on accepting one, down on its disconnected
                // signal, with the peak kept for mostOpen().
                ++m_open;
                m_mostOpen = std::max(m_mostOpen, m_open);
                connect(socket, &QTcpSocket::disconnected, this, [this] { --m_open; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    // readyRead can come more than once for a connection; the property keeps a
                    // second one from sending another header and starting another timer.
                    if (socket->property("answered").toBool())
                        return;
                    socket->setProperty("answered", true);
                    // The eight signature bytes count towards the 1,000,000 declared. The
                    // remaining 999,992 at 120 bytes a tick need 8,334 ticks of 100 ms, about 14
                    // minutes, so no picture completes during the run.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n"
                                  "Connection: close\r\n\r\n\x89PNG\r\n\x1a\n");
                    // Owned by the socket, so the trickle ends when the socket is deleted.
                    auto *timer = new QTimer(socket);
                    connect(timer, &QTimer::timeout, socket,
                        [socket] { socket->write(QByteArray(120, '\0')); });
                    timer->start(100);
                });
            }
        });
        // Port 0 lets the system pick a free port; address() asks the server for the one it got.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QString address(int index) const
    {
        return QStringLiteral("http://127.0.0.1:%1/p%2.png").arg(m_server.serverPort()).arg(index);
    }
    int mostOpen() const { return m_mostOpen; }

private:
    QTcpServer m_server;
    int m_open = 0;
    int m_mostOpen = 0;
};

// Both events are delivered synchronously, so data need only live until this returns; main's loop
// relies on that and destroys each QMimeData after its drop.
void drop(FloatingWindow &window, QMimeData &data)
{
    DropPicture *target = window.dropPicture();
    const QPoint centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropEvent(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
}

// Keeps the event loop turning for ms milliseconds. The server lives in this same thread, so it
// accepts and trickles only while events are processed.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the QApplication, whose constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int drops = argc > 1 ? QByteArray(argv[1]).toInt() : 300;
    QTemporaryDir dir;
    const QString pictures = dir.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    FloatingWindow window(dir.filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ dir.filePath(QStringLiteral("texts")), pictures });
    window.settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    window.settings().setText(Setting::PictureFolder, pictures);
    DownloadHandOff handOff(window);
    TrickleServer server;
    // Lets start-up work settle first, so that its descriptors and threads fall into the baseline.
    settle(200);
    const int fdsBefore = entriesIn(QStringLiteral("/proc/self/fd"));
    const int threadsBefore = entriesIn(QStringLiteral("/proc/self/task"));

    for (int index = 0; index < drops; ++index) {
        QMimeData data;
        data.setData(QStringLiteral("application/x-moz-nativeimage"), QByteArray("0"));
        // A different path for each drop, so no two ask for the same address.
        data.setUrls({ QUrl(server.address(index)) });
        drop(window, data);
    }
    settle(3000);
    const int fds = entriesIn(QStringLiteral("/proc/self/fd"));
    const int threads = entriesIn(QStringLiteral("/proc/self/task"));

    QMimeData picture;
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    picture.setImageData(pixels);
    drop(window, picture);
    // No events are processed after the drop, so the file must be there when drop() returns, and
    // be the only one in the folder.
    const bool saved = QDir(pictures).entryList(QDir::Files).size() == 1;

    std::printf("%d drops: descriptors %d (before %d), threads %d (before %d), server's most "
                "connections at once %d, ordinary drop %s\n",
        drops, fds, fdsBefore, threads, threadsBefore, server.mostOpen(),
        saved ? "saved" : "NOT saved");
    // the server's own end of each connection is counted among the descriptors too
    std::printf("descriptors of the downloads (the server's ends taken off): %d\n",
        fds - fdsBefore - server.mostOpen());
    // The descriptor and thread counts are only printed; the exit code depends on the ordinary
    // drop alone.
    return saved ? 0 : 1;
}
