#include "VersionCases.h"
#include "updater/FileSignature.h"
#include "updater/ReleaseSignature.h"
#include "updater/UpdateOffer.h"

#include <QTest>

class tst_UpdateOffer final : public QObject
{
    Q_OBJECT

private slots:
    void offersOnlyNewerVersions_data();
    void offersOnlyNewerVersions();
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
    const ReleaseSignature::Release release{ version, 4, QByteArray(32, 'x') };
    const QByteArray signatureFile = ReleaseSignature::make(config, release, keys.privateKey);
    QCOMPARE(!signatureFile.isEmpty(), plain);
    if (!plain)
        return;

    const auto offer = UpdateOffer::check(
        config, signatureFile, keys.publicKey.toBase64(), VersionCases::ownVersion);
    if (againstOwn > 0) {
        QVERIFY(std::holds_alternative<UpdateOffer>(offer));
        QCOMPARE(std::get<UpdateOffer>(offer).release.version, version);
    } else {
        QVERIFY(std::holds_alternative<QString>(offer));
        QVERIFY(std::get<QString>(offer).contains(QStringLiteral("not newer")));
    }
}

QTEST_GUILESS_MAIN(tst_UpdateOffer)
#include "tst_updateoffer.moc"
