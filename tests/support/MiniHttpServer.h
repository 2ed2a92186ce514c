#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small HTTP/1.1 server for tests, on 127.0.0.1 and a free port, that serves bodies from
// memory and misbehaves on request. Every connection carries one request and is then closed.
class MiniHttpServer final : public QObject
{
    Q_OBJECT

public:
    // What the server does for one path.
    struct Resource
    {
        QByteArray body = {};
        int status = 200;
        // Answer 302 with this path (or address) as the Location instead of the body.
        QString redirectTo = {};
        // Answer a Range request with 200 and the whole body, as servers without ranges do.
        bool ignoreRange = false;
        // Answer a Range request with the part from this byte on, whatever was asked, as a
        // server does for a file replaced between two requests; -1 answers what was asked.
        qint64 rangeFrom = -1;
        // Close the connection after this many bytes of the body; -1 sends it whole.
        qint64 cutAfter = -1;
        // Read the request and send nothing, keeping the connection open.
        bool stall = false;
        // Send no Content-Length: the end of the body is the end of the connection.
        bool noContentLength = false;
        // Send the body in chunks of the chunked transfer encoding.
        bool chunked = false;
        // Send the body this many bytes at a time, one piece per trickleInterval; 0 sends it
        // at once.
        qint64 trickleBytes = 0;
        int trickleIntervalMs = 20;
        // Send exactly these bytes, head included, instead of an answer of the server's own.
        QByteArray raw = {};
        // Send the body over and over (zeros when it is empty) until the client lets go, or
        // until endlessLimit bytes have gone, so that a client that fails to stop does not fill
        // the test machine's disk.
        bool endless = false;
        // Announce this Content-Length whatever is sent; -1 announces the body's own.
        qint64 announcedLength = -1;
    };

    static constexpr qint64 endlessLimit = qint64(256) << 20;

    struct Request
    {
        QByteArray method;
        QString path;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
    };

    explicit MiniHttpServer(QObject *parent = nullptr);

    // Unknown paths are answered with 404.
    void serve(const QString &path, const Resource &resource);

    quint16 port() const;
    QUrl url(const QString &path) const;

    const QList<Request> &requests() const { return m_requests; }
    qsizetype requestCount(const QString &path) const;
    // Bytes of endless body handed to the connections for path so far.
    qint64 bytesSent(const QString &path) const { return m_bytesSent.value(path); }
    // Connections that neither side has closed yet.
    int openConnections() const { return m_openConnections; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 closedPort();

signals:
    void requestReceived(const MiniHttpServer::Request &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const QByteArray &body, const Resource &resource);
    void sendEndlessly(
        QTcpSocket *socket, const QString &path, const QByteArray &body, bool chunked);

    QTcpServer m_server;
    QHash<QString, Resource> m_resources;
    QList<Request> m_requests;
    QHash<QString, qint64> m_bytesSent;
    int m_openConnections = 0;
};
