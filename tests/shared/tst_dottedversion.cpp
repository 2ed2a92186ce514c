/*
 * Checks how DottedVersion parses and orders version texts. The first pair of functions takes its
 * rows from VersionCases and compares each version with ownVersion, both through isNewer on the
 * texts and through compare on the parsed values. The second pair compares two texts directly, in
 * both directions.
 */
#include "VersionCases.h"
#include "shared/DottedVersion.h"

#include <QTest>

class tst_DottedVersion final : public QObject
{
    Q_OBJECT

private slots:
    void againstOwn_data();
    void againstOwn();
    void comparesEveryPart_data();
    void comparesEveryPart();
};

void tst_DottedVersion::againstOwn_data()
{
    VersionCases::addColumns();
    VersionCases::addRows();
}

void tst_DottedVersion::againstOwn()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);
    QFETCH(int, againstOwn);

    const auto parsed = DottedVersion::parse(version);
    QCOMPARE(parsed.has_value(), plain);
    // A text that does not parse is never newer, whatever its row says in againstOwn.
    QCOMPARE(DottedVersion::isNewer(version, VersionCases::ownVersion), plain && againstOwn > 0);
    if (!parsed)
        return;
    const auto own = DottedVersion::parse(VersionCases::ownVersion);
    QVERIFY(own);
    const int order = DottedVersion::compare(*parsed, *own);
    // Only the sign of the result counts: 5 gives 1 - 0 = 1, and -5 gives 0 - 1 = -1.
    QCOMPARE((order > 0) - (order < 0), againstOwn);
    // and the other way round
    const int reverse = DottedVersion::compare(*own, *parsed);
    QCOMPARE((reverse > 0) - (reverse < 0), -againstOwn);
}

void tst_DottedVersion::comparesEveryPart_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    // Parts compare as numbers: 10 is above 9, though as text "1.10" sorts before "1.9".
    QTest::newRow("minor") << "1.9"
                           << "1.10";
    QTest::newRow("fourth part") << "1.2.3.4"
                                 << "1.2.3.5";
    QTest::newRow("shorter is older") << "1.2"
                                      << "1.2.0.1";
    QTest::newRow("major beats the rest") << "1.999999999"
                                          << "2.0";
}

void tst_DottedVersion::comparesEveryPart()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QVERIFY(DottedVersion::isNewer(newer, older));
    QVERIFY(!DottedVersion::isNewer(older, newer));
    // Newer is strict: a version is not newer than itself.
    QVERIFY(!DottedVersion::isNewer(newer, newer));
}

QTEST_GUILESS_MAIN(tst_DottedVersion)
#include "tst_dottedversion.moc"
