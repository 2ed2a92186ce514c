#include "about/VersionCheck.h"

#include <QTest>

class VersionCheckTest final : public QObject
{
    Q_OBJECT

private slots:
    void announced_data();
    void announced();
    void isLatest_data();
    void isLatest();
};

void VersionCheckTest::announced_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    QTest::newRow("exact") << QByteArray("v1.0") << QStringLiteral("v1.0");
    QTest::newRow("line end kept") << QByteArray("v1.0\r\n") << QStringLiteral("v1.0\r\n");
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBFv1.0") << QStringLiteral("\uFEFFv1.0");
    QTest::newRow("empty") << QByteArray() << QString();
}

void VersionCheckTest::announced()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    QCOMPARE(VersionCheck::announced(body), text);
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
