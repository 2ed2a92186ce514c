/*
 * Runs BodyFetch against a small local HTTP server and checks that a fetch ends in exactly one
 * signal, fetched with the body or failed with a reason. The data rows describe how the server
 * answers, and fetch() serves that answer, starts the request and waits for either signal. Two
 * further tests cover a port where nothing listens and a second start during a running fetch.
 * Signals arrive through the event loop, so the spies are connected before start() and the tests
 * wait instead of checking at once.
 */
#include "MiniHttpServer.h"
#include "shared/BodyFetch.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// Lets a Resource be stored in a test data column and read back with QFETCH.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)

class BodyFetchTest final : public QObject
{
    Q_OBJECT

private slots:
    void fetch_data();
    void fetch();
    void noServer();
    void secondStartWhileRunning();
};

void BodyFetchTest::fetch_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QByteArray>("body");
    // Part of the failure's reason; empty for a fetch that succeeds.
    QTest::addColumn<QString>("reason");

    QTest::newRow("exact") << MiniHttpServer::Resource{ .body = "v1.0" } << true
                           << QByteArray("v1.0") << QString();
    QTest::newRow("bytes kept as they came")
        << MiniHttpServer::Resource{ .body = "\xEF\xBB\xBFv1.0\r\n" } << true
        << QByteArray("\xEF\xBB\xBFv1.0\r\n") << QString();
    QTest::newRow("empty body") << MiniHttpServer::Resource{} << true << QByteArray() << QString();
    QTest::newRow("redirect followed")
        << MiniHttpServer::Resource{ .redirectTo = QStringLiteral("/moved.txt") } << true
        << QByteArray("v1.1") << QString();
    QTest::newRow("404 with a body") << MiniHttpServer::Resource{ .body = "v1.0", .status = 404 }
                                     << false << QByteArray() << "Not Found";
    QTest::newRow("server error") << MiniHttpServer::Resource{ .body = "v1.0", .status = 500 }
                                  << false << QByteArray() << "Internal Server Error";
    // Two of the four body bytes arrive. The empty reason is contained in any text, so this row
    // asks only that the fetch fails.
    QTest::newRow("connection cut")
        << MiniHttpServer::Resource{ .body = "v1.0", .cutAfter = 2 } << false << QByteArray() << "";
    QTest::newRow("stalled past the time-out")
        << MiniHttpServer::Resource{ .body = "v1.0", .stall = true } << false << QByteArray()
        << "within";
    // The fetch allows 1000 bytes.
    QTest::newRow("larger than allowed")
        << MiniHttpServer::Resource{ .body = QByteArray(2000, 'v') } << false << QByteArray()
        << "larger than 1000";
    // With no length announced, only counting the bytes as they arrive can show that the limit is
    // passed.
    QTest::newRow("endless without a length")
        << MiniHttpServer::Resource{ .body = "v1.0", .noContentLength = true, .endless = true }
        << false << QByteArray() << "larger than 1000";
    // Only four bytes are served, though 1 << 30 = 1073741824 are announced, so the expected
    // reason has to come from the announced length.
    QTest::newRow("lying length") << MiniHttpServer::Resource{ .body = "v1.0",
        .announcedLength = 1 << 30 }
                                  << false << QByteArray() << "larger than 1000";
}

void BodyFetchTest::fetch()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(bool, fetched);
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);

    MiniHttpServer server;
    server.serve(QStringLiteral("/file.txt"), resource);
    // Served in every row, but only the redirect row leads here. Its different text, v1.1, shows
    // that the body came from the redirect's target.
    server.serve(QStringLiteral("/moved.txt"), { .body = "v1.1" });
    BodyFetch fetch(server.url(QStringLiteral("/file.txt")));
    fetch.setTimeout(300ms);
    fetch.setMaximumSize(1000);
    QSignalSpy fetchedSpy(&fetch, &BodyFetch::fetched);
    QSignalSpy failedSpy(&fetch, &BodyFetch::failed);

    fetch.start();
    // Waiting for the sum lets a wrong outcome end the wait too, and the next check then tells
    // which signal came.
    QTRY_COMPARE(fetchedSpy.size() + failedSpy.size(), 1);

    QCOMPARE(fetchedSpy.size(), fetched ? 1 : 0);
    // The sum is 1 here and fetchedSpy has the expected count, so the spy read in either branch
    // holds an entry.
    if (fetched)
        QCOMPARE(fetchedSpy.constFirst().constFirst().toByteArray(), body);
    else
        QVERIFY2(failedSpy.constFirst().constFirst().toString().contains(reason),
            qPrintable(failedSpy.constFirst().constFirst().toString()));
}

void BodyFetchTest::noServer()
{
    BodyFetch fetch(
        QUrl(QStringLiteral("http://127.0.0.1:%1/file.txt").arg(MiniHttpServer::closedPort())));
    QSignalSpy fetchedSpy(&fetch, &BodyFetch::fetched);
    QSignalSpy failedSpy(&fetch, &BodyFetch::failed);

    fetch.start();

    QVERIFY(failedSpy.wait(5000));
    QCOMPARE(fetchedSpy.size(), 0);
}

void BodyFetchTest::secondStartWhileRunning()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/file.txt"), { .body = "v1.0" });
    BodyFetch fetch(server.url(QStringLiteral("/file.txt")));
    QSignalSpy fetchedSpy(&fetch, &BodyFetch::fetched);

    fetch.start();
    fetch.start();

    QVERIFY(fetchedSpy.wait(5000));
    // The wait above ends at the first signal. These 200 ms give a second request or signal time
    // to show up before the counts are checked.
    QTest::qWait(200);
    QCOMPARE(fetchedSpy.size(), 1);
    QCOMPARE(server.requestCount(QStringLiteral("/file.txt")), 1);
}

QTEST_GUILESS_MAIN(BodyFetchTest)
#include "tst_bodyfetch.moc"
