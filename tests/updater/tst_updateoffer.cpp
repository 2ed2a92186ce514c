/*
 * Signs small configurations with a fresh key and asks UpdateOffer::check whether they make an
 * offer. One table varies the release version against the program's own, the other the length of
 * the file name. The check answers with a variant, either the offer or a text that says why there
 * is none, and the tests read whichever side the row expects.
 */
#include "VersionCases.h"
#include "updater/FileSignature.h"
#include "updater/ReleaseSignature.h"
#include "updater/UpdateConfig.h"
#include "updater/UpdateOffer.h"

#include <QTest>

class tst_UpdateOffer final : public QObject
{
    Q_OBJECT

private slots:
    void offersOnlyNewerVersions_data();
    void offersOnlyNewerVersions();
    void longNamesAreRefused_data();
    void longNamesAreRefused();
};

void tst_UpdateOffer::offersOnlyNewerVersions_data()
{
    VersionCases::addColumns();
    VersionCases::addRows();
}

// kestrup offers a signed release only when it is newer than itself; what is not a plain dotted
// number is never signed in the first place.
void tst_UpdateOffer::offersOnlyNewerVersions()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);
    QFETCH(int, againstOwn);

    const FileSignature::KeyPair keys = FileSignature::generate();
    const QByteArray config = "http://127.0.0.1/setup.sh|setup.sh|title|size|text";
    // Nothing is downloaded here, so size and digest are fillers; the digest only has the 32 bytes
    // of a SHA-256.
    const ReleaseSignature::Release release{ version, 4, QByteArray(32, 'x') };
    const QByteArray signatureFile = ReleaseSignature::make(config, release, keys.privateKey);
    QCOMPARE(!signatureFile.isEmpty(), plain);
    if (!plain)
        return;

    const auto offer = UpdateOffer::check(
        config, signatureFile, keys.publicKey.toBase64(), VersionCases::ownVersion);
    // Zero and negative share the refusal: an equal version is no more an offer than an older one.
    if (againstOwn > 0) {
        QVERIFY(std::holds_alternative<UpdateOffer>(offer));
        QCOMPARE(std::get<UpdateOffer>(offer).release.version, version);
    } else {
        QVERIFY(std::holds_alternative<QString>(offer));
        QVERIFY(std::get<QString>(offer).contains(QStringLiteral("not newer")));
    }
}

void tst_UpdateOffer::longNamesAreRefused_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("offered");
    QTest::newRow("longest") << QString(longestFileName, u'a') << true;
    QTest::newRow("one byte longer") << QString(longestFileName + 1, u'a') << false;
    // With the usual limit of 255 bytes, NAME.dl takes 252 and fits, but NAME.dl.cfg takes 256 and
    // does not.
    QTest::newRow("249 bytes, the data file's name fits") << QString(249, u'a') << false;
    // three bytes each in UTF-8, the file system's encoding
    QTest::newRow("80 Chinese characters") << QString(80, QChar(0x4E0B)) << true;
    // 81 characters take 243 bytes and 80 take 240, so the limit counts bytes and not characters.
    QTest::newRow("81 Chinese characters") << QString(81, QChar(0x4E0B)) << false;
}

// The name and its work files (NAME.dl.cfg, NAME(1).dl.cfg) must fit the file system.
void tst_UpdateOffer::longNamesAreRefused()
{
    QFETCH(QString, fileName);
    QFETCH(bool, offered);
    const FileSignature::KeyPair keys = FileSignature::generate();
    const QByteArray config = "http://127.0.0.1/setup|" + fileName.toUtf8() + "|title|size|text";
    const QByteArray signatureFile = ReleaseSignature::make(
        config, { QStringLiteral("1.1"), 4, QByteArray(32, 'x') }, keys.privateKey);
    const auto offer = UpdateOffer::check(
        config, signatureFile, keys.publicKey.toBase64(), VersionCases::ownVersion);
    QCOMPARE(std::holds_alternative<UpdateOffer>(offer), offered);
    if (!offered)
        QVERIFY(std::get<QString>(offer).contains(QStringLiteral("bytes long")));
}

QTEST_GUILESS_MAIN(tst_UpdateOffer)
#include "tst_updateoffer.moc"
