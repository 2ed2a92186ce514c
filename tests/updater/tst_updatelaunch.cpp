/*
 * Launches a real file from a temporary folder through UpdateLaunch, once per table row, with a
 * start function that only records the path and answers what the row says. The data columns decide
 * whether the file exists and how far the signed release departs from it. Each row then checks the
 * outcome, the recorded starts, the owner's execute bit, the report text and the bytes left on
 * disk.
 */
#include "TestFiles.h"
#include "updater/ReleaseSignature.h"
#include "updater/UpdateLaunch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(UpdateLaunch::Outcome)

namespace {

const QByteArray payload = QByteArray("#!/bin/sh\necho updated\n").repeated(50);

} // namespace

class tst_UpdateLaunch final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds this by its _data suffix and runs launch() once for each row it adds.
    void launch_data();
    void launch();
};

void tst_UpdateLaunch::launch_data()
{
    using Outcome = UpdateLaunch::Outcome;
    QTest::addColumn<bool>("written");
    // What the signature says against the file: its size and digest, each right or not.
    QTest::addColumn<bool>("signedSize");
    QTest::addColumn<bool>("signedDigest");
    // What the start answers, when it comes to one.
    QTest::addColumn<bool>("startable");
    QTest::addColumn<Outcome>("outcome");
    // Part of the report's text; empty for a start.
    QTest::addColumn<QString>("reported");

    QTest::newRow("signed file starts") << true << true << true << true << Outcome::Started << "";
    QTest::newRow("failed start is reported")
        << true << true << true << false << Outcome::StartFailed << "could not be started";
    QTest::newRow("other size than signed")
        << true << false << true << true << Outcome::NotSigned << "does not match";
    QTest::newRow("other digest than signed")
        << true << true << false << true << Outcome::NotSigned << "does not match";
    // The size is wrong here too, so the row also pins that an absent file counts as unreadable
    // and not as unsigned.
    QTest::newRow("missing file") << false << true << true << true << Outcome::Unreadable
                                  << "cannot be read";
}

void tst_UpdateLaunch::launch()
{
    QFETCH(bool, written);
    QFETCH(bool, signedSize);
    QFETCH(bool, signedDigest);
    QFETCH(bool, startable);
    QFETCH(UpdateLaunch::Outcome, outcome);
    QFETCH(QString, reported);

    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("setup.sh"));
    if (written)
        QVERIFY(TestFiles::write(program, payload));
    ReleaseSignature::Release release{ QStringLiteral("1.1"), payload.size(),
        QCryptographicHash::hash(payload, QCryptographicHash::Sha256) };
    if (!signedSize)
        release.size -= 1;
    // One flipped bit keeps the digest at 32 bytes, so only its value is wrong.
    if (!signedDigest)
        release.sha256[0] = char(release.sha256[0] ^ 1);
    QStringList started;
    const UpdateLaunch launch({ [&](const QString &path) {
        started.append(path);
        return startable;
    } });

    // the digest of the bytes as the download wrote them
    const UpdateLaunch::Report report = launch.launch(
        program, QCryptographicHash::hash(payload, QCryptographicHash::Sha256), release);

    QCOMPARE(report.outcome, outcome);
    // Both outcomes mean that the signature checks passed, so the start was attempted; a start
    // that fails still leaves the file executable.
    const bool signedFile = outcome == UpdateLaunch::Outcome::Started
        || outcome == UpdateLaunch::Outcome::StartFailed;
    QCOMPARE(started, signedFile ? QStringList{ program } : QStringList());
    // A missing file has no permissions, so this holds for that row as well.
    QCOMPARE(bool(QFile::permissions(program) & QFile::ExeOwner), signedFile);
    if (reported.isEmpty()) {
        QVERIFY(report.text.isEmpty());
    } else {
        QVERIFY2(report.text.contains(reported), qPrintable(report.text));
        QVERIFY2(report.text.contains(program), qPrintable(report.text));
    }
    QCOMPARE(TestFiles::read(program), written ? payload : QByteArray());
}

QTEST_GUILESS_MAIN(tst_UpdateLaunch)
#include "tst_updatelaunch.moc"
