/*
 * Checks the test server against Qt's own HTTP client, so that other tests can rely on its answers
 * and on its deliberate misbehaviour. Each test sets up a fresh MiniHttpServer, tells it what to
 * serve for a path, and then compares what the client received with what the server recorded.
 * Plain exchanges go through fetch(), which waits for the end of the reply; the stalling and
 * endless cases hold the reply themselves, because the client has to abort it. Server and client
 * take turns in one event loop, so nothing moves until a test waits.
 */
#include "MiniHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Lets a Resource travel through the QVariant-based columns of the data tables.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)

namespace {

// What the client saw of one exchange. The defaults matter for a timeout, where only the error is
// filled in and the status stays 0.
struct Answer
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray contentRange = {};
    QByteArray body = {};
};

// Sends one GET and waits up to 5 seconds for it to finish. An empty range sends no Range header
// at all, rather than an empty one.
Answer fetch(QNetworkAccessManager &network, const QUrl &url, const QByteArray &range = {})
{
    QNetworkRequest request(url);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // The spy is attached before the event loop runs again, so the finished signal cannot slip by
    // unseen. On a timeout the reply is destroyed on return, which ends the request.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!finished.wait(5000))
        return { QNetworkReply::TimeoutError };
    return { reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->rawHeader("Content-Range"), reply->readAll() };
}

} // namespace

class MiniHttpServerTest final : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void cutsAfterBytes();
    void redirects();
    void stalls();
    void sendsWithoutEnd_data();
    void sendsWithoutEnd();
    void announcesALyingLength();

private:
    QNetworkAccessManager m_network;
};

void MiniHttpServerTest::answers_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<QByteArray>("body");

    const MiniHttpServer::Resource digits{ .body = "0123456789" };
    QTest::newRow("whole") << digits << QByteArray() << 200 << QByteArray() << digits.body;
    // Ten bytes from offset 4 leave 10 - 4 = 6 bytes, the last of them at index 9; the 10 after
    // the slash is the full size.
    QTest::newRow("from offset") << digits << QByteArray("bytes=4-") << 206
                                 << QByteArray("bytes 4-9/10") << QByteArray("456789");
    QTest::newRow("closed range") << digits << QByteArray("bytes=2-4") << 206
                                  << QByteArray("bytes 2-4/10") << QByteArray("234");
    QTest::newRow("last byte") << digits << QByteArray("bytes=9-") << 206
                               << QByteArray("bytes 9-9/10") << QByteArray("9");
    // Offset 10 equals the size, so it is the first one that cannot be satisfied; offset 9 in the
    // row above is the last that can.
    QTest::newRow("past the end") << digits << QByteArray("bytes=10-") << 416
                                  << QByteArray("bytes */10") << QByteArray();
    QTest::newRow("range ignored")
        << MiniHttpServer::Resource{ .body = digits.body, .ignoreRange = true }
        << QByteArray("bytes=4-") << 200 << QByteArray() << digits.body;
    // A status other than 200 wins over the range: the whole body comes back, not the part from
    // byte 1.
    QTest::newRow("error status keeps its body")
        << MiniHttpServer::Resource{ .body = "gone", .status = 500 } << QByteArray("bytes=1-")
        << 500 << QByteArray() << QByteArray("gone");
}

void MiniHttpServerTest::answers()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(QByteArray, body);

    MiniHttpServer server;
    server.serve(QStringLiteral("/file"), resource);
    const Answer answer = fetch(m_network, server.url(QStringLiteral("/file")), range);

    QCOMPARE(answer.status, status);
    QCOMPARE(answer.contentRange, contentRange);
    QCOMPARE(answer.body, body);
    QCOMPARE(server.requestCount(QStringLiteral("/file")), 1);
    // Rows without a range compare two empty arrays here, since value() gives an empty one for a
    // header that was not sent.
    QCOMPARE(server.requests().constFirst().headers.value("range"), range);
}

void MiniHttpServerTest::cutsAfterBytes()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/file"), { .body = "0123456789", .cutAfter = 3 });
    const Answer answer = fetch(m_network, server.url(QStringLiteral("/file")));

    // The head still announces all ten bytes, so the client takes the close after three as a
    // broken transfer, yet keeps what had arrived.
    QCOMPARE(answer.error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(answer.body, QByteArray("012"));
}

void MiniHttpServerTest::redirects()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/old"), { .redirectTo = QStringLiteral("/new") });
    server.serve(QStringLiteral("/new"), { .body = "moved" });
    // The client follows the redirect by itself, so one fetch leaves two requests on the server,
    // in this order.
    const Answer answer = fetch(m_network, server.url(QStringLiteral("/old")));

    QCOMPARE(answer.body, QByteArray("moved"));
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().at(0).path, QStringLiteral("/old"));
    QCOMPARE(server.requests().at(1).path, QStringLiteral("/new"));
}

void MiniHttpServerTest::stalls()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/file"), { .body = "never sent", .stall = true });
    QSignalSpy received(&server, &MiniHttpServer::requestReceived);
    std::unique_ptr<QNetworkReply> reply(
        m_network.get(QNetworkRequest(server.url(QStringLiteral("/file")))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);

    // The request must have arrived before the silence is measured; otherwise a slow connection
    // would pass for a stall.
    QVERIFY(received.wait(5000));
    // Long enough for any answer on 127.0.0.1 to have arrived.
    QVERIFY(!finished.wait(300));
    reply->abort();
    // abort() emits finished before it returns, so no wait is needed.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
}

void MiniHttpServerTest::sendsWithoutEnd_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<QVariant>("contentLength");

    const QByteArray digits = "0123456789";
    QTest::newRow("no length") << MiniHttpServer::Resource{
        .body = digits, .noContentLength = true, .endless = true
    } << QVariant();
    QTest::newRow("chunked") << MiniHttpServer::Resource{
        .body = digits, .chunked = true, .endless = true
    } << QVariant();
    // The announced 2^40 bytes lie far above endlessLimit (2^28), so the client cannot reach the
    // end of the length and has to stop by itself.
    QTest::newRow("behind a length") << MiniHttpServer::Resource{
        .body = digits, .endless = true, .announcedLength = qint64(1) << 40
    } << QVariant(qint64(1) << 40);
}

void MiniHttpServerTest::sendsWithoutEnd()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QVariant, contentLength);
    MiniHttpServer server;
    server.serve(QStringLiteral("/file"), resource);
    std::unique_ptr<QNetworkReply> reply(
        m_network.get(QNetworkRequest(server.url(QStringLiteral("/file")))));
    QByteArray body;
    // far more than the body and than one piece of the server's
    const qint64 wanted = 3 << 20;
    // The client is the one to end the transfer: once 3 MiB are in, the abort also brings the
    // finished signal that the test waits for.
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        body += reply->readAll();
        if (body.size() >= wanted)
            reply->abort();
    });
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);

    QVERIFY(finished.wait(20000));
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    // Without a Content-Length the header is an invalid QVariant, which is what the first two rows
    // expect.
    QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader), contentLength);
    QVERIFY(body.size() >= wanted);
    // Shows that the repeated body joins without gaps, wherever the abort fell. With exactly
    // 3145728 bytes it would be 314572 whole repeats and the 8 bytes "01234567".
    QCOMPARE(body,
        resource.body.repeated(body.size() / resource.body.size())
            + resource.body.left(body.size() % resource.body.size()));
    QVERIFY(server.bytesSent(QStringLiteral("/file")) >= wanted);
}

void MiniHttpServerTest::announcesALyingLength()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/short"), { .body = "0123456789", .announcedLength = 4 });
    server.serve(QStringLiteral("/long"), { .body = "0123456789", .announcedLength = 20 });

    // Too small a length ends the body early without an error: the client takes 4 bytes and is
    // content. Too large a one, 20 for 10 bytes, turns the close into an error.
    const Answer shorter = fetch(m_network, server.url(QStringLiteral("/short")));
    QCOMPARE(shorter.error, QNetworkReply::NoError);
    QCOMPARE(shorter.body, QByteArray("0123"));
    const Answer longer = fetch(m_network, server.url(QStringLiteral("/long")));
    QCOMPARE(longer.error, QNetworkReply::RemoteHostClosedError);
}

// The server and the network client need no windows, so the test runs without a display.
QTEST_GUILESS_MAIN(MiniHttpServerTest)
#include "tst_minihttpserver.moc"
