#include "MiniHttpServer.h"
#include "VersionCheck.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(MiniHttpServer::Resource)

class VersionCheckTest final : public QObject
{
    Q_OBJECT

private slots:
    void fetch_data();
    void fetch();
    void noServer();
    void isLatest_data();
    void isLatest();
};

void VersionCheckTest::fetch_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QString>("body");

    QTest::newRow("exact") << MiniHttpServer::Resource{ .body = "v1.0" } << true
                           << QStringLiteral("v1.0");
    QTest::newRow("line end kept")
        << MiniHttpServer::Resource{ .body = "v1.0\r\n" } << true << QStringLiteral("v1.0\r\n");
    QTest::newRow("byte-order mark kept") << MiniHttpServer::Resource{ .body = "\xEF\xBB\xBFv1.0" }
                                          << true << QStringLiteral("\uFEFFv1.0");
    QTest::newRow("empty body") << MiniHttpServer::Resource{} << true << QString();
    QTest::newRow("redirect followed")
        << MiniHttpServer::Resource{ .redirectTo = QStringLiteral("/moved.txt") } << true
        << QStringLiteral("v1.1");
    QTest::newRow("404 with a body")
        << MiniHttpServer::Resource{ .body = "v1.0", .status = 404 } << false << QString();
    QTest::newRow("server error") << MiniHttpServer::Resource{ .body = "v1.0", .status = 500 }
                                  << false << QString();
    QTest::newRow("connection cut")
        << MiniHttpServer::Resource{ .body = "v1.0", .cutAfter = 2 } << false << QString();
    QTest::newRow("stalled past the time-out")
        << MiniHttpServer::Resource{ .body = "v1.0", .stall = true } << false << QString();
}

void VersionCheckTest::fetch()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(bool, fetched);
    QFETCH(QString, body);

    MiniHttpServer server;
    server.serve(QStringLiteral("/version/download/new.txt"), resource);
    server.serve(QStringLiteral("/moved.txt"), { .body = "v1.1" });
    VersionCheck check(server.url(QStringLiteral("/version/download/new.txt")));
    check.setTimeout(300ms);
    QSignalSpy fetchedSpy(&check, &VersionCheck::fetched);
    QSignalSpy failedSpy(&check, &VersionCheck::failed);

    check.start();
    QTRY_COMPARE(fetchedSpy.size() + failedSpy.size(), 1);

    QCOMPARE(fetchedSpy.size(), fetched ? 1 : 0);
    if (fetched)
        QCOMPARE(fetchedSpy.constFirst().constFirst().toString(), body);
}

void VersionCheckTest::noServer()
{
    VersionCheck check(QUrl(QStringLiteral("http://127.0.0.1:%1/version/download/new.txt")
                                .arg(MiniHttpServer::closedPort())));
    QSignalSpy fetchedSpy(&check, &VersionCheck::fetched);
    QSignalSpy failedSpy(&check, &VersionCheck::failed);

    check.start();

    QVERIFY(failedSpy.wait(5000));
    QCOMPARE(fetchedSpy.size(), 0);
}

void VersionCheckTest::isLatest_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("latest");

    QTest::newRow("same") << QStringLiteral("v1.0") << true;
    QTest::newRow("capital V") << QStringLiteral("V1.0") << false;
    QTest::newRow("line end") << QStringLiteral("v1.0\r\n") << false;
    QTest::newRow("leading blank") << QStringLiteral(" v1.0") << false;
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFv1.0") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("newer") << QStringLiteral("v1.1") << false;
}

void VersionCheckTest::isLatest()
{
    QFETCH(QString, announced);
    QFETCH(bool, latest);

    QCOMPARE(VersionCheck::isLatest(announced, QStringLiteral("v1.0")), latest);
}

QTEST_GUILESS_MAIN(VersionCheckTest)
#include "tst_versioncheck.moc"
