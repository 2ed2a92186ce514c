/*
 * Gives byte strings to VersionCheck::judge() together with VersionCases::ownVersion and compares
 * the verdict. The shared table from VersionCases supplies bare versions with a comparison result,
 * which is turned into a verdict here. The local table supplies whole bodies, with line ends,
 * marks or unrelated text around the version, next to the verdict itself. Qt Test calls each _data
 * slot first and then runs the slot of the same name once per row.
 */
#include "VersionCases.h"
#include "about/VersionCheck.h"

#include <QTest>

// Needed for QTest::addColumn and QFETCH, which look the type up in Qt's metatype system.
Q_DECLARE_METATYPE(VersionCheck::Verdict)

class VersionCheckTest final : public QObject
{
    Q_OBJECT

private slots:
    void sharedVersions_data();
    void sharedVersions();
    void fileText_data();
    void fileText();
};

void VersionCheckTest::sharedVersions_data()
{
    VersionCases::addColumns();
    VersionCases::addRows();
}

// new.txt holds "v" and the version, as the site writes it.
void VersionCheckTest::sharedVersions()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);
    QFETCH(int, againstOwn);

    using Verdict = VersionCheck::Verdict;
    // plain is asked first, so againstOwn is ignored for a row that is not plain. Both 0 and a
    // negative value give NotNewer.
    const Verdict expected = !plain ? Verdict::Unreadable
        : againstOwn > 0            ? Verdict::Newer
                                    : Verdict::NotNewer;
    QCOMPARE(VersionCheck::judge("v" + version.toUtf8(), VersionCases::ownVersion), expected);
}

void VersionCheckTest::fileText_data()
{
    using Verdict = VersionCheck::Verdict;
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Verdict>("verdict");

    QTest::newRow("exact") << QByteArray("v1.0") << Verdict::NotNewer;
    QTest::newRow("line end") << QByteArray("v1.0\n") << Verdict::NotNewer;
    QTest::newRow("Windows line end") << QByteArray("v1.0\r\n") << Verdict::NotNewer;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFv1.0") << Verdict::NotNewer;
    QTest::newRow("capital V, newer") << QByteArray("V1.1") << Verdict::Newer;
    QTest::newRow("without v, newer") << QByteArray("1.1") << Verdict::Newer;
    QTest::newRow("blanks around, newer") << QByteArray(" v1.1 \r\n") << Verdict::Newer;
    QTest::newRow("older") << QByteArray("v0.9") << Verdict::NotNewer;
    QTest::newRow("same with zero part") << QByteArray("v1.0.0") << Verdict::NotNewer;
    QTest::newRow("empty") << QByteArray() << Verdict::Unreadable;
    QTest::newRow("only a line end") << QByteArray("\n") << Verdict::Unreadable;
    QTest::newRow("captive portal")
        << QByteArray("<html><head><title>Sign in</title></head><body>v9.9</body></html>")
        << Verdict::Unreadable;
    QTest::newRow("two versions") << QByteArray("v1.1\nv1.2") << Verdict::Unreadable;
    QTest::newRow("not UTF-8") << QByteArray("v1.\xff") << Verdict::Unreadable;
    // 104 bytes in all: refused, although the single blanks of "blanks around, newer" are
    // accepted.
    QTest::newRow("long padding") << QByteArray(100, ' ') + "v1.1" << Verdict::Unreadable;
}

void VersionCheckTest::fileText()
{
    QFETCH(QByteArray, body);
    QFETCH(VersionCheck::Verdict, verdict);

    QCOMPARE(VersionCheck::judge(body, VersionCases::ownVersion), verdict);
}

QTEST_GUILESS_MAIN(VersionCheckTest)
#include "tst_versioncheck.moc"
