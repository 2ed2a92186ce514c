/*
 * Fetches a large file from a running static server in three ways: in one go, paused and resumed
 * by the same object, and resumed by a new process after the first was killed. Each result is
 * compared with the file in the server's own folder. The sequence of state codes shows how a run
 * went: 1, 2, 3, 9 for a finished download and 1, 2, 3, 6 for a paused one. Until it is finished,
 * the data lies in a ".dl" file beside the target and the address in ".dl.cfg".
 */
#include "TestFiles.h"
#include "updater/ResumableDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Large enough that a pause or a kill after the first chunk leaves most of it to come.
const QString downloadPath = QStringLiteral("/large.bin");
constexpr qint64 chunkSize = 64 * 1024;

QByteArray sha256(const QByteArray &bytes)
{
    // Comparing hashes keeps the message of a failed test short, where the contents would run to
    // megabytes.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The file as the server has it.
QByteArray served()
{
    // Read from disk and not over HTTP, so the expected bytes do not depend on the download being
    // tested.
    return TestFiles::read(qEnvironmentVariable("TOLVANE_STATIC_SITE_DIR") + downloadPath);
}

QList<int> codes(const QSignalSpy &states)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : states)
        result.append(arguments.at(0).toInt());
    return result;
}

} // namespace

// Downloads from the real static server that the test command starts.
class tst_RealServer final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fullDownload();
    void pauseAndResume();
    void killedProcessResumes();

private:
    QString m_url;
};

// Qt Test calls init() before each test function, so a skip here skips every one of them.
void tst_RealServer::init()
{
    const QString site = qEnvironmentVariable("TOLVANE_STATIC_SITE");
    if (site.isEmpty() || qEnvironmentVariableIsEmpty("TOLVANE_STATIC_SITE_DIR"))
        QSKIP("TOLVANE_STATIC_SITE and TOLVANE_STATIC_SITE_DIR are not set: serve a folder "
              "holding large.bin (a few MiB) with scripts/serve-site.sh and set them to the "
              "site's address, such as http://127.0.0.1:18080, and the folder");
    m_url = site + downloadPath;
    // More than 16 × 65536 bytes, which is 1 MiB: one chunk is then less than a sixteenth of the
    // file.
    QVERIFY(served().size() > 16 * chunkSize);
}

void tst_RealServer::fullDownload()
{
    QTemporaryDir folder;
    ResumableDownload download;
    download.setFileName(folder.filePath(QStringLiteral("setup.sh")));
    download.setUrl(m_url);
    // The spy has to exist before start(), or the first states could be missed.
    QSignalSpy states(&download, &ResumableDownload::stateChanged);
    download.start();
    QTRY_VERIFY_WITH_TIMEOUT(!download.isRunning(), 15000);
    QCOMPARE(codes(states), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(sha256(TestFiles::read(download.finalPath())), sha256(served()));
    // Only the finished file may remain; a leftover work file would appear in this list.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{ "setup.sh" });
}

void tst_RealServer::pauseAndResume()
{
    QTemporaryDir folder;
    ResumableDownload download;
    download.setFileName(folder.filePath(QStringLiteral("setup.sh")));
    download.setUrl(m_url);
    QSignalSpy states(&download, &ResumableDownload::stateChanged);
    download.setReadBufferSize(chunkSize);
    // Pauses at the first sign of progress. The connection ends after one signal; if it stayed,
    // the second start() below would be paused as well.
    connect(&download, &ResumableDownload::progressChanged, &download, &ResumableDownload::pause,
        Qt::SingleShotConnection);
    download.start();
    QTRY_VERIFY_WITH_TIMEOUT(!download.isRunning(), 15000);
    QCOMPARE(codes(states), (QList<int>{ 1, 2, 3, 6 }));
    const QByteArray part = TestFiles::read(download.dataPath());
    // The part must be neither empty nor complete, or resuming would prove nothing, and it must
    // match the beginning of the served file byte for byte.
    QVERIFY(!part.isEmpty());
    QVERIFY(part.size() < served().size());
    QCOMPARE(part, served().first(part.size()));

    states.clear();
    // The first signal of the second run must report more than the share already on disk. With 64
    // KiB of a 4 MiB file that is 1.5625 percent, a figure that a restart from 0 would only reach
    // with its first 64 KiB.
    QSignalSpy progress(&download, &ResumableDownload::progressChanged);
    download.start();
    QTRY_VERIFY_WITH_TIMEOUT(!download.isRunning(), 15000);
    QCOMPARE(codes(states), (QList<int>{ 1, 2, 3, 9 }));
    // Went on from the bytes on disk rather than from 0.
    QVERIFY(
        progress.first().at(1).toFloat() > 100.0f * float(part.size()) / float(served().size()));
    QCOMPARE(sha256(TestFiles::read(download.finalPath())), sha256(served()));
}

void tst_RealServer::killedProcessResumes()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("setup.sh"));
    const QString program
        = QDir(qEnvironmentVariable("TOLVANE_BIN_DIR")).filePath(QStringLiteral("update_download"));

    QProcess first;
    // The last switch makes the program wait after its first chunk, so it cannot finish before it
    // is killed.
    first.start(program,
        { m_url, target, "--read-buffer", QString::number(chunkSize), "--hang-after-first-chunk" });
    QVERIFY(first.waitForStarted());
    // The condition is evaluated repeatedly, and output can arrive in pieces, so it is collected
    // until the word is complete.
    QByteArray said;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (said += first.readAllStandardOutput()).contains("chunk"), said.constData(), 15000);
    // This signal cannot be caught: the program gets no chance to tidy up, and the next run has
    // only what is already on disk.
    first.kill(); // SIGKILL
    QVERIFY(first.waitForFinished());
    // QProcess reports death by a signal as CrashExit; NormalExit would mean that the program had
    // ended by itself.
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);
    const QByteArray part = TestFiles::read(target + QStringLiteral(".dl"));
    QVERIFY(!part.isEmpty());
    QVERIFY(part.size() < served().size());
    QCOMPARE(part, served().first(part.size()));
    QCOMPARE(TestFiles::read(target + QStringLiteral(".dl.cfg")), m_url.toUtf8());

    QProcess second;
    // Started without the two switches, with the same address and target, so it can find the files
    // that the killed run left.
    second.start(program, { m_url, target });
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray("state 1\nstate 2\nstate 3\nstate 9\n"));
    QCOMPARE(sha256(TestFiles::read(target)), sha256(served()));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{ "setup.sh" });
}

QTEST_GUILESS_MAIN(tst_RealServer)
#include "tst_realserver.moc"
