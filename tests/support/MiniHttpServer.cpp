/*
 * A small HTTP server for tests that answers from a table of resources and can misbehave on
 * request. A new connection is watched until its request head is whole; the request is then
 * recorded, announced by a signal and answered according to the resource at its path. The answer
 * is a fixed reply or a head followed by a body, which may be cut, chunked, sent slowly or
 * repeated up to a limit. Everything is driven by socket and timer signals, so the thread that
 * owns the server must run an event loop.
 */
#include "MiniHttpServer.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Without a content length (-1) the body ends when the connection closes.
QByteArray head(int status, const QList<QByteArray> &headers, qint64 contentLength)
{
    QByteArray text = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status)
        + "\r\nConnection: close\r\n";
    if (contentLength >= 0)
        text += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    for (const QByteArray &header : headers)
        text += header + "\r\n";
    return text + "\r\n";
}

// Parses the request head once it has arrived whole; false while it is still incomplete.
bool parseRequest(const QByteArray &data, MiniHttpServer::Request &request)
{
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    // The path is the raw request target, so a query stays part of it and of the lookup in the
    // resource table.
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = QString::fromLatin1(requestLine.value(1));
    // Header names are stored in lower case because HTTP ignores their case; answer() relies on
    // this when it asks for "range". A line without a colon, or with nothing before it, is
    // skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(
                lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    return true;
}

} // namespace

MiniHttpServer::MiniHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &MiniHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, so servers in parallel tests don't collide; port()
    // tells which one it was.
    m_server.listen(QHostAddress::LocalHost, 0);
}

void MiniHttpServer::serve(const QString &path, const Resource &resource)
{
    m_resources.insert(path, resource);
}

quint16 MiniHttpServer::port() const
{
    return m_server.serverPort();
}

QUrl MiniHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

qsizetype MiniHttpServer::requestCount(const QString &path) const
{
    return std::count_if(m_requests.cbegin(), m_requests.cend(),
        [&path](const Request &request) { return request.path == path; });
}

quint16 MiniHttpServer::closedPort()
{
    // The probe stops listening when it goes out of scope, so connecting to its port is refused
    // unless something else has taken it since.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void MiniHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        ++m_openConnections;
        connect(socket, &QTcpSocket::disconnected, this, [this] { --m_openConnections; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void MiniHttpServer::onReadyRead(QTcpSocket *socket)
{
    Request request;
    // peek() leaves the bytes in the socket, so a head that arrives in parts is parsed from its
    // start again at the next readyRead.
    if (!parseRequest(socket->peek(socket->bytesAvailable()), request))
        return;
    // One request per connection: whatever follows the head is not read.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // Recorded before the signal, so a directly connected slot already finds the request counted.
    // The resource is looked up after it, so such a slot can still change the answer with serve().
    m_requests.append(request);
    emit requestReceived(request);
    answer(socket, request);
}

void MiniHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    const auto found = m_resources.constFind(request.path);
    if (found == m_resources.cend()) {
        const QByteArray body = "not found";
        socket->write(head(404, {}, body.size()) + body);
        // disconnectFromHost() closes the connection only after the queued bytes have been
        // written.
        socket->disconnectFromHost();
        return;
    }
    const Resource &resource = *found;
    // The cases are tried in this order: a stalled resource gets no answer and keeps its
    // connection open, then raw bytes win over a redirect, and a redirect over the body.
    if (resource.stall)
        return;
    if (!resource.raw.isEmpty()) {
        socket->write(resource.raw);
        socket->disconnectFromHost();
        return;
    }
    if (!resource.redirectTo.isEmpty()) {
        socket->write(head(302, { "Location: " + resource.redirectTo.toUtf8() }, 0));
        socket->disconnectFromHost();
        return;
    }

    int status = resource.status;
    QList<QByteArray> headers;
    QByteArray body = resource.body;
    // Matches a single range with a start, such as bytes=4- or bytes=2-5. Other forms, such as
    // bytes=-5, don't match and get the whole body.
    static const QRegularExpression byteRange(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const QRegularExpressionMatch range
        = byteRange.match(QString::fromLatin1(request.headers.value("range")));
    if (status == 200 && range.hasMatch() && !resource.ignoreRange) {
        const qint64 size = body.size();
        // rangeFrom, when not negative, replaces the start that the client asked for, so the reply
        // can begin somewhere else than requested.
        const qint64 first
            = resource.rangeFrom >= 0 ? resource.rangeFrom : range.captured(1).toLongLong();
        const qint64 last = range.captured(2).isEmpty()
            ? size - 1
            : std::min(range.captured(2).toLongLong(), size - 1);
        // With a body of 10 bytes, bytes=4- gives first 4 and last 9, so six bytes go out as
        // "bytes 4-9/10", and an end of 50 is lowered to 9. bytes=10- or bytes=5-3 gives 416 and
        // an empty body.
        if (first >= size || first > last) {
            status = 416;
            headers.append("Content-Range: bytes */" + QByteArray::number(size));
            body.clear();
        } else {
            status = 206;
            headers.append("Content-Range: bytes " + QByteArray::number(first) + '-'
                + QByteArray::number(last) + '/' + QByteArray::number(size));
            body = body.mid(first, last - first + 1);
        }
    }

    if (resource.chunked)
        headers.append("Transfer-Encoding: chunked");
    const bool announced = !resource.noContentLength && !resource.chunked;
    // The announced length may differ from what is sent: announcedLength overrides it, and
    // cutAfter shortens the body only after the head has been written, so the client sees the
    // transfer break off.
    const qint64 length = resource.announcedLength >= 0 ? resource.announcedLength : body.size();
    socket->write(head(status, headers, announced ? length : -1));
    if (resource.endless) {
        sendEndlessly(socket, request.path, body, resource.chunked);
        return;
    }
    send(socket, resource.cutAfter >= 0 ? body.left(resource.cutAfter) : body, resource);
}

void MiniHttpServer::send(QTcpSocket *socket, const QByteArray &body, const Resource &resource)
{
    QByteArray wire;
    if (resource.chunked) {
        // Pieces of a few bytes, so that the client has to join several chunks.
        for (qsizetype at = 0; at < body.size(); at += 7) {
            const QByteArray piece = body.mid(at, 7);
            // The chunk size is written in hex. A body of 16 bytes becomes chunks of 7, 7 and 2,
            // and the zero chunk after the loop marks the end.
            wire += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        wire += "0\r\n\r\n";
    } else {
        wire = body;
    }
    // Trickling cuts the finished wire bytes, so with chunked encoding a piece may end in the
    // middle of a chunk or its size line.
    if (resource.trickleBytes <= 0) {
        socket->write(wire);
        socket->disconnectFromHost();
        return;
    }
    // The first piece goes at once, the others one per interval.
    auto *timer = new QTimer(socket);
    const qint64 step = resource.trickleBytes;
    // Shared, because the connection holds a copy of the lambda and the direct call below uses
    // another; both must advance the same count.
    const auto sent = std::make_shared<qint64>(0);
    const auto sendPiece = [socket, timer, wire, step, sent] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        socket->write(wire.mid(*sent, step));
        *sent += step;
        // With 10 bytes and a step of 4 the pieces are 4, 4 and 2 bytes; the count then stands at
        // 12, hence >= and not ==.
        if (*sent >= wire.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    };
    connect(timer, &QTimer::timeout, socket, sendPiece);
    // Started before the first piece, so that the stop() in sendPiece holds when that piece is
    // already the whole reply.
    timer->start(resource.trickleIntervalMs);
    sendPiece();
}

void MiniHttpServer::sendEndlessly(
    QTcpSocket *socket, const QString &path, const QByteArray &body, bool chunked)
{
    // the body repeated into pieces large enough to keep up with a fast client
    QByteArray piece = body.isEmpty() ? QByteArray(64 * 1024, '\0') : body;
    // Doubling keeps whole copies of the body: 100 KiB grows to 200 and then to 400 KiB.
    while (piece.size() < 256 * 1024)
        piece += piece;
    // Taken before the chunk framing is added, so that the limit and m_bytesSent count body bytes
    // only.
    const qint64 pieceBody = piece.size();
    if (chunked)
        piece = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    const auto sent = std::make_shared<qint64>(0);
    const auto topUp = [this, socket, path, piece, pieceBody, sent] {
        // only a little waits in the socket, so that the client sets the pace
        while (socket->state() == QAbstractSocket::ConnectedState
            && socket->bytesToWrite() < piece.size()) {
            // Checked before each piece, so the total may pass the limit by less than one piece.
            if (*sent >= endlessLimit) {
                socket->disconnectFromHost();
                return;
            }
            socket->write(piece);
            *sent += pieceBody;
            m_bytesSent[path] += pieceBody;
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The first call has to be made by hand, since bytesWritten comes only after something was
    // written; from then on each write that completes asks for more.
    topUp();
}
