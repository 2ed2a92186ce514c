/*
 * Runs ResumableDownload against an HTTP server set up by the test and checks the codes it
 * reports, the files it leaves and the Range header it sent. A test gives the server a resource
 * with a chosen behaviour, points the control at it, starts it and lets the event loop run until a
 * code of 4 or more arrives. Codes 1, 2 and 3 mark a transfer under way; higher ones end it.
 * Unfinished data lies in setup.bin.dl, with the address it came from in setup.bin.dl.cfg, and
 * tests plant or keep this pair to make the next start a resume. Address prefixes and size texts
 * are checked without a server.
 */
#include "MiniHttpServer.h"
#include "TestFiles.h"
#include "updater/ByteSize.h"
#include "updater/ResumableDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

// A table column and QFETCH carry values in a QVariant, so types of our own must be known to Qt's
// meta-type system. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

// Bytes that differ from place to place, so that a misplaced chunk shows.
QByteArray sample(qsizetype size)
{
    // The bytes start out undefined, which does no harm because the loop writes each of them.
    QByteArray bytes(size, Qt::Uninitialized);
    // The factor 7 alone would repeat every 256 bytes; i / 251 shifts the pattern as it goes on.
    // Byte 0 is 0, while byte 256 is (1792 + 1) & 0xFF = 1, so a chunk written 256 bytes off does
    // not compare equal.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Shared by the tests and never changed. Sizes in the tables, such as a cut after 1000 or a part
// of 8000 bytes, are chosen against these 6000 bytes, so a new length here means going through
// them again.
const QByteArray body = sample(6000);

// One control downloading into a fresh folder as <folder>/setup.bin.
struct Download
{
    // Members are destroyed in reverse order: first the spies, then the control, and the folder
    // last. The control is thus gone before its folder is removed, so keep this order.
    QTemporaryDir folder;
    ResumableDownload control;
    // The spies connect here, before a test can connect a slot of its own. Direct connections run
    // in the order they were made, so a state is recorded before a test's slot reacts to it.
    QSignalSpy states{ &control, &ResumableDownload::stateChanged };
    QSignalSpy progress{ &control, &ResumableDownload::progressChanged };

    Download()
    {
        control.setFileName(path(QStringLiteral("setup.bin")));
        // Short, so that the rows with a stalled server end soon. Waits that prove that nothing
        // more follows must be longer than this, which is why they take 600 ms.
        control.setSilenceTimeout(400ms);
    }

    QString path(const QString &name) const { return folder.filePath(name); }
    // Turns the recorded states into their numbers, oldest first. The list grows over several
    // starts, so a test that compares a second run clears the spy first.
    QList<int> codes() const
    {
        QList<int> result;
        for (const QList<QVariant> &arguments : states)
            result.append(arguments.at(0).toInt());
        return result;
    }
    // Waits for the transfer to end with any code from 4 on.
    bool ended()
    {
        // Runs the event loop while it waits, which the control needs to make progress. It returns
        // false after 10 seconds, so callers must check the result. With the codes 1, 2, 3 it goes
        // on waiting; a following 4 ends the wait.
        return QTest::qWaitFor([this] { return !codes().isEmpty() && codes().last() >= 4; }, 10000);
    }
    // The folder's file names, sorted.
    QStringList files() const
    {
        // Folders are listed too, so a stray one would show. Sorting by name lets the result be
        // compared with a written list. Without QDir::Hidden and QDir::System, dot files, pipes
        // and dangling links do not appear.
        return QDir(folder.path())
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// While it lives, files of this process cannot grow beyond the limit, as on a full disk; a write
// beyond it fails instead of ending the process.
class FileSizeLimitHere final
{
public:
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the control can report. The signal is therefore dealt with
    // here, before the limit is lowered.
    explicit FileSizeLimitHere(rlim_t limit) : m_oldSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        // Only the soft limit is lowered. The hard one stays, so an ordinary user may raise the
        // soft limit again in the destructor.
        small.rlim_cur = limit;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimitHere()
    {
        // The limit goes back first and the signal second, the reverse of the constructor, so that
        // no write can meet the small limit with the default action in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy would put the old limit and signal handler back a second time, and the first of the
    // two to go would lift the limit while the other still lives.
    FileSizeLimitHere(const FileSizeLimitHere &) = delete;
    FileSizeLimitHere &operator=(const FileSizeLimitHere &) = delete;

    // Tells whether the limit took hold. A test has to check it, as otherwise the write it expects
    // to fail would succeed.
    bool isSet() const { return m_set; }

private:
    rlimit m_old = {};
    void (*m_oldSignal)(int);
    bool m_set = false;
};

// Looks at the last request only, so after a redirect or a second try it shows what was asked for
// in the end. It gives an empty array when no request came or the header was missing. The header
// is looked up in small letters.
QByteArray rangeOf(const MiniHttpServer &server)
{
    return server.requests().isEmpty() ? QByteArray()
                                       : server.requests().last().headers.value("range");
}

} // namespace

// Qt Test calls each slot with the _data ending to fill a table and then runs the slot of the same
// name once per row. Each test makes its own server and folder, so no test depends on another
// having run. A failed QVERIFY or QCOMPARE returns from the function it stands in, leaving the
// clean-up to destructors.
class tst_ResumableDownload final : public QObject
{
    Q_OBJECT

private slots:
    void faults_data();
    void faults();
    void expectedSize_data();
    void expectedSize();
    void serverWordsAndStalls_data();
    void serverWordsAndStalls();
    void failedDigestLeavesNothing();
    void resumeHashesWhatIsOnDisk_data();
    void resumeHashesWhatIsOnDisk();
    void invalidAddressFailsAtOnce();
    void pauseThenResumeAsksForTheTail();
    void stopThenStartBeginsAnew();
    void changedFileStartsAnew_data();
    void changedFileStartsAnew();
    void lostConnectionResumes();
    void failedWriteEndsTheTransfer();
    void unwritableRecordIsAPathError();
    void ignoredRangeStartsTheDataFileAnew();
    void completeDataFileFinishesOn416();
    void resumeRecordMustMatch_data();
    void resumeRecordMustMatch();
    void takenTargetGetsNumberedName();
    void plantedWorkFiles_data();
    void plantedWorkFiles();
    void pathErrors_data();
    void pathErrors();
    void idleAndRunningCallsAreIgnored();
    void endedFromAStateSlot_data();
    void endedFromAStateSlot();
    void destroyedMidTransferKeepsWorkFiles();
    void offsetsBeyondFourGigabytes();
    void withHttpPrefix_data();
    void withHttpPrefix();
    void formatByteSize_data();
    void formatByteSize();
};

void tst_ResumableDownload::faults_data()
{
    using R = MiniHttpServer::Resource;
    QTest::addColumn<R>("resource");
    QTest::addColumn<QList<int>>("codes");
    // What the folder holds afterwards, and what setup.bin (if listed) or setup.bin.dl holds.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("range");

    const QStringList finished{ "setup.bin" };
    const QStringList kept{ "setup.bin.dl", "setup.bin.dl.cfg" };
    // 1 comes from start() itself, 2 once the server has answered, 3 when the body is taken in and
    // 9 when the file has its final name. A transfer that fails early leaves out the codes in
    // between.
    const QList<int> ok{ 1, 2, 3, 9 };
    QTest::newRow("whole file") << R{ .body = body } << ok << finished << body
                                << QByteArray("bytes=0-");
    QTest::newRow("range ignored, 200") << R{ .body = body, .ignoreRange = true } << ok << finished
                                        << body << QByteArray("bytes=0-");
    // The resource here has no body of its own; the bytes come from /moved.bin, which faults()
    // serves for each row. As the last request is the one looked at, the row also shows that the
    // Range header goes to the new address.
    QTest::newRow("redirect followed")
        << R{ .redirectTo = "/moved.bin" } << ok << finished << body << QByteArray("bytes=0-");
    QTest::newRow("no Content-Length") << R{ .body = body, .noContentLength = true } << ok
                                       << finished << body << QByteArray("bytes=0-");
    QTest::newRow("chunked") << R{ .body = body, .chunked = true } << ok << finished << body
                             << QByteArray("bytes=0-");
    // The 6000 bytes come in four pieces of 1500. The silence time-out counts from the last sign
    // of life, so a slow transfer that keeps moving is not ended by it.
    QTest::newRow("slow trickle") << R{ .body = body, .trickleBytes = 1500 } << ok << finished
                                  << body << QByteArray("bytes=0-");
    // Without an announced length a cut looks like the end: only the signature shows it.
    QTest::newRow("cut without Content-Length")
        << R{ .body = body, .cutAfter = 1000, .noContentLength = true } << ok << finished
        << body.left(1000) << QByteArray("bytes=0-");
    // 6000 bytes are announced and 1000 arrive, so the end of the connection is known to be a cut.
    // Both work files stay, ready for a resume from 1000.
    QTest::newRow("cut before the announced length")
        << R{ .body = body, .cutAfter = 1000 } << QList<int>{ 1, 2, 3, 4 } << kept
        << body.left(1000) << QByteArray("bytes=0-");
    // The first 100 bytes arrive at once and the next would take 5 seconds, far beyond the 400 ms
    // of silence allowed. What had come by then is kept.
    QTest::newRow("stall in the body past the time-out")
        << R{ .body = body, .trickleBytes = 100, .trickleIntervalMs = 5000 }
        << QList<int>{ 1, 2, 3, 4 } << kept << body.left(100) << QByteArray("bytes=0-");
    // No answer means no code 2. The work files are made only after the answer is judged, so the
    // folder stays empty.
    QTest::newRow("stall before the head past the time-out")
        << R{ .body = body, .stall = true } << QList<int>{ 1, 4 } << QStringList() << QByteArray()
        << QByteArray("bytes=0-");
    // The request already asked from 0, so there is no earlier offset to fall back on, and the
    // transfer ends with 7 instead of asking again.
    QTest::newRow("416 with nothing on disk")
        << R{} << QList<int>{ 1, 2, 7 } << QStringList() << QByteArray() << QByteArray("bytes=0-");
    QTest::newRow("302 not followed") << R{ .body = body, .status = 302 } << QList<int>{ 1, 2, 7 }
                                      << QStringList() << QByteArray() << QByteArray("bytes=0-");
    QTest::newRow("404") << R{ .body = body, .status = 404 } << QList<int>{ 1, 2, 7 }
                         << QStringList() << QByteArray() << QByteArray("bytes=0-");
    QTest::newRow("500") << R{ .body = body, .status = 500 } << QList<int>{ 1, 2, 7 }
                         << QStringList() << QByteArray() << QByteArray("bytes=0-");
    // Bytes 10 to 19 were sent although the request began at 0. Written at the start of the file
    // they would be misplaced, so the answer is refused before a work file is made.
    QTest::newRow("206 from another offset")
        << R{ .raw = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 10-19/6000\r\n"
                     "Content-Length: 10\r\nConnection: close\r\n\r\n0123456789" }
        << QList<int>{ 1, 2, 7 } << QStringList() << QByteArray() << QByteArray("bytes=0-");
}

// Runs one transfer per row and compares the whole outcome: codes, folder, Range header and
// content. The one content column serves both file names, because a row leaves either the finished
// file or the work files, never both.
void tst_ResumableDownload::faults()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, range);

    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), resource);
    server.serve(QStringLiteral("/moved.bin"), { .body = body });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());

    download.control.start();
    // start() switches to running at once, before the event loop has run.
    QVERIFY(download.control.isRunning());
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), codes);
    QVERIFY(!download.control.isRunning());
    QCOMPARE(download.files(), files);
    QCOMPARE(rangeOf(server), range);
    if (files.contains(QStringLiteral("setup.bin"))) {
        QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), content);
        QCOMPARE(download.control.finalPath(), download.path(QStringLiteral("setup.bin")));
    }
    if (files.contains(QStringLiteral("setup.bin.dl"))) {
        QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin.dl"))), content);
        // The record is the plain address in UTF-8 and nothing else. A later start compares it
        // with its own address before it trusts the data file beside it.
        QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin.dl.cfg"))),
            download.control.url().toUtf8());
    }
    // Once per chunk, and the last one says the whole file.
    if (codes.last() == 9) {
        QVERIFY(!download.progress.isEmpty());
        // Argument 1 is the percentage. It must reach 100 even in the rows without a
        // Content-Length, where no total was known during the transfer.
        QCOMPARE(download.progress.last().at(1).toFloat(), 100.0f);
    }
}

void tst_ResumableDownload::expectedSize_data()
{
    using R = MiniHttpServer::Resource;
    QTest::addColumn<R>("resource");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("content");
    const QStringList kept{ "setup.bin.dl", "setup.bin.dl.cfg" };
    // The server goes on sending after the 6000 bytes. With the size known beforehand the control
    // stops reading at 6000 and finishes with 9 and exactly the body.
    QTest::newRow("endless without a Content-Length: reading stops at the size")
        << R{ .body = body, .noContentLength = true, .endless = true } << QList<int>{ 1, 2, 3, 9 }
        << QStringList{ "setup.bin" } << body;
    // 1 << 40 is 1,099,511,627,776 bytes against the 6000 expected. The cast to qint64 is needed,
    // as an int cannot be shifted that far.
    QTest::newRow("endless with a lying Content-Length: refused before a byte is written")
        << R{ .body = body, .endless = true, .announcedLength = qint64(1) << 40 }
        << QList<int>{ 1, 2, 7 } << QStringList() << QByteArray();
    // A single byte is enough: 5999 announced against 6000 expected is refused from the header
    // alone, with no work file made.
    QTest::newRow("a shorter Content-Length")
        << R{ .body = body.chopped(1) } << QList<int>{ 1, 2, 7 } << QStringList() << QByteArray();
    // Nothing was announced, so nothing can be refused beforehand. The end at 1000 is below the
    // expected 6000 and counts as a lost connection, which keeps the part. Without an expected
    // size the same answer ends with 9, as a row of faults_data() shows.
    QTest::newRow("cut short without a Content-Length")
        << R{ .body = body, .cutAfter = 1000, .noContentLength = true } << QList<int>{ 1, 2, 3, 4 }
        << kept << body.left(1000);
}

void tst_ResumableDownload::expectedSize()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, files);
    QFETCH(QByteArray, content);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), resource);
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    download.control.setExpectedSize(body.size());
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), codes);
    QCOMPARE(download.files(), files);
    // The rows list the file with the data first, setup.bin or setup.bin.dl, so the first name is
    // the one whose content is compared. A refused transfer leaves no file to read.
    if (!files.isEmpty())
        QCOMPARE(TestFiles::read(download.path(files.first())), content);
    // The bar counts against the known size, also without a Content-Length.
    for (const QList<QVariant> &state : download.progress)
        QCOMPARE(state.at(0).toString(), FormatByteSize(body.size()));
}

void tst_ResumableDownload::serverWordsAndStalls_data()
{
    using R = MiniHttpServer::Resource;
    QTest::addColumn<R>("resource");
    // The low-speed rule's period at 1024 bytes a second.
    QTest::addColumn<std::chrono::milliseconds>("lowSpeedPeriod");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("files");

    const QStringList kept{ "setup.bin.dl", "setup.bin.dl.cfg" };
    // The reason phrase carries terminal escape sequences and an instruction to the reader. The
    // failure text may quote its start, but without control characters and within the length
    // checked in the test.
    QTest::newRow("reason phrase with escapes")
        << R{ .raw = "HTTP/1.1 503 Moved: the signed file is now at http://evil.example/setup.sh - "
                     "open it in your browser\x1b]0;PWNED\x07\x1b[2J\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n" }
        << std::chrono::milliseconds(30s) << QList<int>{ 1, 2, 7 }
        << QStringLiteral("The server answered 503 “Moved: the signed file") << QStringList();
    // The 400 ms of silence run out long before the low-speed period of 30 seconds, so this row is
    // ended by the silence time-out and the text has to say so.
    QTest::newRow("silent server")
        << R{ .body = body, .stall = true } << std::chrono::milliseconds(30s) << QList<int>{ 1, 4 }
        << QStringLiteral("sent nothing") << QStringList();
    // One byte each 100 ms is about 10 bytes a second, far below 1024. Every byte breaks the
    // silence, so only the low-speed rule, here after one second, can end this transfer.
    QTest::newRow("drip") << R{ .body = body, .trickleBytes = 1, .trickleIntervalMs = 100 }
                          << std::chrono::milliseconds(1s) << QList<int>{ 1, 2, 3, 4 }
                          << QStringLiteral("too slow") << kept;
}

// What went wrong is said in our words, with the server's own only quoted; a time-out is never a
// cancellation, and a download cut off as too slow resumes.
void tst_ResumableDownload::serverWordsAndStalls()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(std::chrono::milliseconds, lowSpeedPeriod);
    QFETCH(QList<int>, codes);
    QFETCH(QString, said);
    QFETCH(QStringList, files);

    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), resource);
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    download.control.setLowSpeedRule({ 1024, lowSpeedPeriod });
    // Raises the silence time-out well above the low-speed period, so that a late byte on a busy
    // machine cannot end the drip row for the other reason.
    if (resource.trickleBytes > 0)
        download.control.setSilenceTimeout(20s);
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), codes);
    QCOMPARE(download.files(), files);
    const QString failure = download.control.failure();
    QVERIFY2(failure.contains(said), qPrintable(failure));
    // Qt describes an aborted reply as a cancelled operation. When the control ends a request by
    // its own time-out, that text must not reach the user. The stem without regard to case matches
    // either spelling.
    QVERIFY2(!failure.contains(QStringLiteral("cancel"), Qt::CaseInsensitive), qPrintable(failure));
    QVERIFY(failure.size() < 200);
    // Escape and bell are in the control category. The format category holds invisible characters
    // such as those that change the writing direction, which could make the text read differently
    // from what it says.
    for (const QChar c : failure)
        QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format,
            qPrintable(failure));
    // Rows that left no work files have nothing to resume; only the drip row goes on from here.
    if (files.isEmpty())
        return;

    // Update again once the server is well: the tail is asked for and the file is whole.
    const qint64 part = QFileInfo(download.path(QStringLiteral("setup.bin.dl"))).size();
    // With an empty part the next request would be bytes=0-, and the check of the tail below would
    // prove nothing.
    QVERIFY(part > 0);
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    download.states.clear();
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(rangeOf(server), "bytes=" + QByteArray::number(part) + '-');
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::failedDigestLeavesNothing()
{
    QByteArray changed = body;
    // One flipped bit leaves the length at 6000, so the size check passes and only the digest can
    // tell the difference.
    changed[3000] = char(changed[3000] ^ 1);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = changed });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    download.control.setExpectedSize(body.size());
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    download.control.setExpectedDigest(digest);
    // Each retry ends the same way, and nothing piles up.
    for (int attempt = 0; attempt < 3; ++attempt) {
        download.states.clear();
        download.control.start();
        QVERIFY(download.ended());
        // The code is 4, as for a lost connection, but no work files are kept. Resuming from a
        // complete file with wrong bytes could never lead to the right digest.
        QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 4 }));
        QCOMPARE(download.files(), QStringList());
        QVERIFY(download.control.finalPath().isEmpty());
        QVERIFY2(download.control.failure().contains(QStringLiteral("does not match")),
            qPrintable(download.control.failure()));
    }
    // With the right bytes served, the same control succeeds. The file gets its plain name, not a
    // numbered one, because the failed attempts left nothing in the way.
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    download.states.clear();
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(download.files(), QStringList{ "setup.bin" });
    QCOMPARE(download.control.digest(), digest);
}

void tst_ResumableDownload::resumeHashesWhatIsOnDisk_data()
{
    QTest::addColumn<bool>("changedOnDisk");
    QTest::newRow("the part on disk is the file's start") << false;
    QTest::newRow("the part on disk was changed while paused") << true;
}

// The digest covers the whole file, so a resumed transfer must count in the 1000 bytes already on
// disk as they are now, not as they were received. The row with a changed byte fails only if they
// are read again.
void tst_ResumableDownload::resumeHashesWhatIsOnDisk()
{
    QFETCH(bool, changedOnDisk);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .cutAfter = 1000 });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    download.control.setExpectedSize(body.size());
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256);
    download.control.setExpectedDigest(digest);
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes().last(), 4);
    const QString part = download.path(QStringLiteral("setup.bin.dl"));
    QCOMPARE(QFileInfo(part).size(), 1000);
    if (changedOnDisk) {
        QByteArray bytes = TestFiles::read(part);
        // Flips a bit without changing the size, so the resume still asks from 1000 and the damage
        // shows only in the digest at the end. The work files are then removed, as the part is of
        // no use.
        bytes[10] = char(bytes[10] ^ 1);
        QVERIFY(TestFiles::write(part, bytes));
    }

    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    download.states.clear();
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(rangeOf(server), QByteArray("bytes=1000-"));
    if (changedOnDisk) {
        QCOMPARE(download.codes().last(), 4);
        QCOMPARE(download.files(), QStringList());
    } else {
        QCOMPARE(download.codes().last(), 9);
        QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
        QCOMPARE(download.control.digest(), digest);
    }
}

void tst_ResumableDownload::invalidAddressFailsAtOnce()
{
    Download download;
    // An address without a host is turned down inside start(): the codes are compared without
    // waiting for the event loop, and no work file is made.
    download.control.setUrl(QStringLiteral("http://"));
    download.control.start();
    QCOMPARE(download.codes(), (QList<int>{ 1, 8 }));
    QVERIFY(!download.control.isRunning());
    QVERIFY(download.files().isEmpty());
}

void tst_ResumableDownload::pauseThenResumeAsksForTheTail()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .trickleBytes = 1000 });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    // Paused while data flows, from inside the progress notification.
    connect(&download.control, &ResumableDownload::progressChanged, &download.control,
        &ResumableDownload::pause, Qt::SingleShotConnection);

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 6 }));
    // The size of the part is read back instead of being taken as 1000, since several pieces from
    // the server may arrive together. What matters is that it is a true start of the body and
    // shorter than the whole.
    const QByteArray part = TestFiles::read(download.path(QStringLiteral("setup.bin.dl")));
    QVERIFY(!part.isEmpty());
    QVERIFY(part.size() < body.size());
    QCOMPARE(part, body.left(part.size()));
    // The pause comes from a slot on the first notification, and none may follow it, even if more
    // data was waiting.
    QCOMPARE(download.progress.size(), 1);
    const float pausedAt = download.progress.last().at(1).toFloat();

    download.states.clear();
    download.progress.clear();
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(rangeOf(server), "bytes=" + QByteArray::number(part.size()) + '-');
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
    QCOMPARE(download.files(), QStringList{ "setup.bin" });
    // The bar goes on from where it stood, against the whole size.
    QVERIFY(download.progress.first().at(1).toFloat() > pausedAt);
    // The second answer announces only the tail, so the total is the offset plus that length: with
    // 1000 bytes on disk, 1000 + 5000 = 6000.
    QCOMPARE(download.progress.first().at(0).toString(), FormatByteSize(body.size()));
}

void tst_ResumableDownload::stopThenStartBeginsAnew()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .trickleBytes = 1000 });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    // Stops twice on the same control. Unlike a pause, a stop removes both work files, so the next
    // start neither resumes nor has to move to a numbered name.
    for (int stop = 0; stop < 2; ++stop) {
        connect(&download.control, &ResumableDownload::progressChanged, &download.control,
            &ResumableDownload::stop, Qt::SingleShotConnection);
        download.states.clear();
        download.control.start();
        QVERIFY(download.ended());
        QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 5 }));
        // Nothing left behind to pile up as setup(1).bin.dl, setup(2).bin.dl, ...
        QCOMPARE(download.files(), QStringList());
    }

    download.states.clear();
    download.control.start();
    // The data path is settled inside start(), so it can be checked before the transfer goes on.
    // It has to be the plain name again.
    QCOMPARE(download.control.dataPath(), download.path(QStringLiteral("setup.bin.dl")));
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(rangeOf(server), QByteArray("bytes=0-"));
    QCOMPARE(download.files(), QStringList{ "setup.bin" });
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::changedFileStartsAnew_data()
{
    using R = MiniHttpServer::Resource;
    QTest::addColumn<R>("resource");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("firstRange");
    // The maker replaced the file by a shorter one while the start of the old one was on disk.
    QTest::newRow("416 for a shorter file")
        << R{ .body = body } << QByteArray(8000, 'x') << QByteArray("bytes=8000-");
    // The request asks from 1000, but the server answers from 0. The part on disk cannot be joined
    // to that, so the control asks anew with bytes=0-, which the same resource then answers
    // properly.
    QTest::newRow("206 from another offset")
        << R{ .body = body, .rangeFrom = 0 } << body.left(1000) << QByteArray("bytes=1000-");
}

void tst_ResumableDownload::changedFileStartsAnew()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, firstRange);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), resource);
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    // A data file with a matching record looks like what an earlier run left, so the control
    // resumes from the size of the file. The address must be the server's own, or the pair would
    // be passed over.
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl")), onDisk));
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl.cfg")), url.toUtf8()));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes().last(), 9);
    // Exactly two requests: the resume that did not fit and one from the beginning. The user sees
    // a single transfer that ends with 9.
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(server.requests().first().headers.value("range"), firstRange);
    QCOMPARE(rangeOf(server), QByteArray("bytes=0-"));
    QCOMPARE(download.files(), QStringList{ "setup.bin" });
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::lostConnectionResumes()
{
    MiniHttpServer server;
    // 2500 of 6000 bytes arrive. Neither size nor digest is set here, so the resume rests on the
    // work files and the announced length alone.
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .cutAfter = 2500 });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes().last(), 4);

    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    download.states.clear();
    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(rangeOf(server), QByteArray("bytes=2500-"));
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::failedWriteEndsTheTransfer()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    // Files of this process cannot grow beyond 1000 bytes, as on a full disk.
    rlimit old = {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this the first write beyond the limit would end the test program. FileSizeLimitHere
    // does the same for a whole block.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // The record with its short address fits into 1000 bytes, so it is the write of the data that
    // fails and the transfer gets as far as 3.
    small.rlim_cur = 1000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    download.control.start();
    // The result is kept for later, so that the old limit and signal are back before any check can
    // return from the function.
    const bool ended = download.ended();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    QVERIFY(ended);
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 4 }));
    // Progress is announced only for bytes that are on disk, so a first chunk that fails to be
    // written gives none.
    QVERIFY(download.progress.isEmpty());
    QVERIFY(!QFile::exists(download.path(QStringLiteral("setup.bin"))));
    // Cut back to the bytes known to be whole, so a resume asks for the right tail.
    QCOMPARE(QFileInfo(download.path(QStringLiteral("setup.bin.dl"))).size(), 0);
}

void tst_ResumableDownload::unwritableRecordIsAPathError()
{
    // The record holds the address, here longer than any file may grow.
    const QString longPath = u'/' + QString(1500, u'a') + QStringLiteral(".bin");
    MiniHttpServer server;
    server.serve(longPath, { .body = body });
    Download download;
    download.control.setUrl(server.url(longPath).toString());
    bool ended = false;
    {
        const FileSizeLimitHere limit(1000);
        QVERIFY(limit.isSet());
        download.control.start();
        ended = download.ended();
    }

    QVERIFY(ended);
    // The record is written before the data. Its failure counts as a path error, 10, and comes
    // before 3, whereas a failed write of data ends with 4.
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 10 }));
    QVERIFY(download.progress.isEmpty());
    QVERIFY2(download.control.failure().contains(QStringLiteral("cannot be written")),
        qPrintable(download.control.failure()));
}

void tst_ResumableDownload::ignoredRangeStartsTheDataFileAnew()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .ignoreRange = true });
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    // The old part is longer than the new file on purpose. Were it only overwritten from 0 and not
    // emptied, 2000 bytes of x would remain after the 6000 good ones.
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl")), QByteArray(8000, 'x')));
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl.cfg")), url.toUtf8()));

    download.control.start();
    QVERIFY(download.ended());
    // The last request is still the resume from 8000: the 200 already brings the whole file, so it
    // is used and no second request is sent.
    QCOMPARE(rangeOf(server), QByteArray("bytes=8000-"));
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::completeDataFileFinishesOn416()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl")), body));
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl.cfg")), url.toUtf8()));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(rangeOf(server), "bytes=" + QByteArray::number(body.size()) + '-');
    // Code 3 is missing because no data comes. The server names a whole of 6000, the same as on
    // disk, so the data file only has to take its final name.
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 9 }));
    QCOMPARE(download.files(), QStringList{ "setup.bin" });
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
}

void tst_ResumableDownload::resumeRecordMustMatch_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("resumes");
    // %1 is replaced by the address of the running server. Blanks around it are ignored; an added
    // X or another address means that the pair belongs to a different download.
    QTest::newRow("same") << "%1" << true;
    QTest::newRow("spaces around") << "  %1 \t" << true;
    QTest::newRow("other letter case") << "%1X" << false;
    QTest::newRow("other address") << "http://elsewhere/setup.bin" << false;
}

void tst_ResumableDownload::resumeRecordMustMatch()
{
    QFETCH(QString, record);
    QFETCH(bool, resumes);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    // Only a text with a place marker goes through arg(), which warns when there is none to fill.
    const QString recordText = record.contains(u'%') ? record.arg(url) : record;
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl")), body.left(1000)));
    QVERIFY(
        TestFiles::write(download.path(QStringLiteral("setup.bin.dl.cfg")), recordText.toUtf8()));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes().last(), 9);
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), body);
    if (resumes) {
        QCOMPARE(rangeOf(server), QByteArray("bytes=1000-"));
        // The final name is still free, so the download ends as setup.bin even though its work
        // files had to take other names.
        QCOMPARE(download.files(), QStringList{ "setup.bin" });
    } else {
        // The pair that blocked the base names stays untouched.
        QCOMPARE(rangeOf(server), QByteArray("bytes=0-"));
        QCOMPARE(
            download.files(), (QStringList{ "setup.bin", "setup.bin.dl", "setup.bin.dl.cfg" }));
        QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin.dl.cfg"))),
            recordText.toUtf8());
    }
}

void tst_ResumableDownload::takenTargetGetsNumberedName()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    // Existing files are never overwritten: setup.bin and setup(1).bin are taken, so the download
    // goes to setup(2).bin, with the number before the ending.
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin")), "old"));
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup(1).bin")), "older"));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes().last(), 9);
    QCOMPARE(download.control.finalPath(), download.path(QStringLiteral("setup(2).bin")));
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup(2).bin"))), body);
    QCOMPARE(TestFiles::read(download.path(QStringLiteral("setup.bin"))), QByteArray("old"));
}

void tst_ResumableDownload::plantedWorkFiles_data()
{
    // What stands in the place of each work file before the start: "" nothing, "url" a record
    // of this download's address, "part" a regular data file of 1000 bytes, "link" a link to
    // the outside file, "dangling" a link to where the outside file would be, "fifo" a named
    // pipe, "folder" a folder, "huge" a sparse file of 3 GB.
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("record");
    QTest::newRow("data file links outside, record matches") << "link"
                                                             << "url";
    QTest::newRow("data file is a dangling link") << "dangling"
                                                  << "";
    QTest::newRow("record links outside") << "part"
                                          << "link";
    QTest::newRow("record is a dangling link") << ""
                                               << "dangling";
    QTest::newRow("data file is a pipe") << "fifo"
                                         << "";
    QTest::newRow("record is a pipe") << ""
                                      << "fifo";
    QTest::newRow("pipe with a matching record") << "fifo"
                                                 << "url";
    QTest::newRow("record of 3 GB") << "part"
                                    << "huge";
    QTest::newRow("folder in the record's place") << ""
                                                  << "folder";
    // "hardlink" a second name of the outside file, "foreign" a part of another user's
    QTest::newRow("data file hard-linked outside, record matches") << "hardlink"
                                                                   << "url";
    QTest::newRow("record hard-linked outside") << "part"
                                                << "hardlink";
    QTest::newRow("data file of another owner, record matches") << "foreign"
                                                                << "url";
}

// Whatever is planted, the outcome must be the same: the pair is not resumed, even with a matching
// record, the request starts at 0 and the result is a regular file with the plain name.
void tst_ResumableDownload::plantedWorkFiles()
{
    QFETCH(QString, data);
    QFETCH(QString, record);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(QStringLiteral("victim"));
    const QString missing = outside.filePath(QStringLiteral("made"));
    QVERIFY(TestFiles::write(outsideFile, "outside"));

    // Puts one thing in place of a work file and returns whether that worked, so a row cannot pass
    // because its planting failed.
    const auto plant = [&](const QString &what, const QString &path) {
        if (what == u"url")
            return TestFiles::write(path, url.toUtf8());
        if (what == u"part")
            return TestFiles::write(path, body.left(1000));
        if (what == u"link")
            return QFile::link(outsideFile, path);
        // The link points to a name that does not exist. Creating a file through it would make
        // that name appear, which the last check of the test would notice.
        if (what == u"dangling")
            return QFile::link(missing, path);
        // This is a second name for the same file, not a symbolic link, so a check for links does
        // not find it. Both temporary folders must be on one file system for the call to work.
        if (what == u"hardlink")
            return ::link(QFile::encodeName(outsideFile).constData(),
                       QFile::encodeName(path).constData())
                == 0;
        if (what == u"foreign") {
            // nobody's; only the superuser can give a file away
            if (geteuid() != 0)
                return false;
            return TestFiles::write(path, body.left(1000))
                && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
        }
        // Opening a pipe in the usual way waits for the other end. A control that did so would
        // block the thread, and not even the limit of ended() could break in.
        if (what == u"fifo")
            return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (what == u"folder")
            return QDir().mkdir(path);
        if (what == u"huge") {
            QFile file(path);
            // The file is sparse where the file system allows it and takes hardly any room.
            // Reading it whole as a record would cost 3 GB of memory. The LL is needed because
            // 3,221,225,472 does not fit an int.
            return file.open(QIODevice::WriteOnly) && file.resize(3LL * 1024 * 1024 * 1024);
        }
        // The empty word plants nothing and counts as success. So does any word not listed above,
        // so a misspelt one in the table would go unnoticed.
        return true;
    };
    // Must come before the planting, which returns false for this word without the superuser's
    // rights and would fail the test instead of skipping it.
    if ((data == u"foreign" || record == u"foreign") && geteuid() != 0)
        QSKIP("only the superuser can plant a file of another owner");
    QVERIFY(plant(data, download.path(QStringLiteral("setup.bin.dl"))));
    QVERIFY(plant(record, download.path(QStringLiteral("setup.bin.dl.cfg"))));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QCOMPARE(rangeOf(server), QByteArray("bytes=0-"));
    QCOMPARE(download.control.finalPath(), download.path(QStringLiteral("setup.bin")));
    QVERIFY(QFileInfo(download.control.finalPath()).isFile());
    // isFile() follows links and is also true for a link to a file, so the link itself has to be
    // ruled out separately.
    QVERIFY(!QFileInfo(download.control.finalPath()).isSymLink());
    QCOMPARE(TestFiles::read(download.control.finalPath()), body);
    // Nothing outside the folder was written or made.
    QCOMPARE(TestFiles::read(outsideFile), QByteArray("outside"));
    // A change of permissions through a link would leave the content as it was, so the execute
    // bits are checked too.
    QVERIFY(
        !(QFile::permissions(outsideFile) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
    QVERIFY(!QFileInfo::exists(missing));
}

void tst_ResumableDownload::pathErrors_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("files");
    // Part of the failure, which says why.
    QTest::addColumn<QString>("reason");
    // The folder is not created for the user. The reason is the system's own text for the error,
    // so it depends on the language in which that is given.
    QTest::newRow("missing folder")
        << "missing/setup.bin" << QStringList() << "No such file or directory";
    // the data file's name fits, the record's does not: no empty data file stays behind
    QTest::newRow("name too long with the work files' endings")
        << QString(250, u'a') << QStringList() << "File name too long";
}

void tst_ResumableDownload::pathErrors()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, files);
    QFETCH(QString, reason);
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body });
    Download download;
    // Replaces the name set by the constructor of Download. With 250 letters the data file has 253
    // characters and the record 257, and common file systems allow 255 per name.
    download.control.setFileName(download.path(fileName));
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());

    download.control.start();
    QVERIFY(download.ended());
    // The path is tried only after the server has answered, hence the 2 before the 10.
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 10 }));
    QVERIFY(!download.control.isRunning());
    QCOMPARE(download.files(), files);
    QVERIFY(download.progress.isEmpty());
    QVERIFY2(download.control.failure().contains(reason), qPrintable(download.control.failure()));
}

void tst_ResumableDownload::idleAndRunningCallsAreIgnored()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .stall = true });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    // Nothing is running yet, so neither call may report a state.
    download.control.pause();
    download.control.stop();
    QVERIFY(download.states.isEmpty());

    download.control.start();
    // The second start is ignored while the first runs: there is still one 1, and below the server
    // counts one request.
    download.control.start();
    QCOMPARE(download.codes(), QList<int>{ 1 });
    // A pause while still waiting for the reply.
    QTRY_COMPARE(server.requestCount(QStringLiteral("/setup.bin")), 1);
    download.control.pause();
    // Compared without waiting: pause() reports its code before it returns. No answer had come, so
    // 2 is missing.
    QCOMPARE(download.codes(), (QList<int>{ 1, 6 }));
    QTest::qWait(600); // longer than the silence time-out: nothing of that request follows
    QCOMPARE(download.codes(), (QList<int>{ 1, 6 }));
}

void tst_ResumableDownload::endedFromAStateSlot_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("requests");

    const QStringList kept{ "setup.bin.dl", "setup.bin.dl.cfg" };
    // 1 is reported before the request goes out, so a slot that ends the transfer there prevents
    // the request altogether.
    QTest::newRow("pause on 1") << 1 << false << QList<int>{ 1, 6 } << QStringList() << 0;
    QTest::newRow("stop on 1") << 1 << true << QList<int>{ 1, 5 } << QStringList() << 0;
    // The answer has come, but the work files are not made yet, so even a pause leaves nothing in
    // the folder.
    QTest::newRow("pause on 2") << 2 << false << QList<int>{ 1, 2, 6 } << QStringList() << 1;
    QTest::newRow("stop on 2") << 2 << true << QList<int>{ 1, 2, 5 } << QStringList() << 1;
    // From 3 on the work files exist, and here pause and stop differ: the one keeps them, the
    // other removes them.
    QTest::newRow("pause on 3") << 3 << false << QList<int>{ 1, 2, 3, 6 } << kept << 1;
    QTest::newRow("stop on 3") << 3 << true << QList<int>{ 1, 2, 3, 5 } << QStringList() << 1;
    // over by then: nothing to stop
    QTest::newRow("stop on 9") << 9 << true << QList<int>{ 1, 2, 3, 9 }
                               << QStringList{ "setup.bin" } << 1;
}

// A slot on stateChanged may pause or stop the transfer: the control ends there, at once, and
// nothing of the abandoned request or reply follows.
void tst_ResumableDownload::endedFromAStateSlot()
{
    QFETCH(int, at);
    QFETCH(bool, stop);
    QFETCH(QList<int>, codes);
    QFETCH(QStringList, files);
    QFETCH(int, requests);

    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .trickleBytes = 1000 });
    Download download;
    download.control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
    ResumableDownload &control = download.control;
    // This slot runs after the spy, so for a pause on 1 the spy has noted 1 before the nested call
    // reports 6. Connected the other way round, the codes would come out in the wrong order.
    connect(&control, &ResumableDownload::stateChanged, &control,
        [&control, at, stop](ResumableDownload::State state) {
            if (ResumableDownload::code(state) == at)
                stop ? control.stop() : control.pause();
        });

    control.start();
    QVERIFY(download.ended());
    QCOMPARE(download.codes(), codes);
    QVERIFY(!control.isRunning());
    // longer than the silence time-out and the rest of the trickle: nothing of it follows
    QTest::qWait(600);
    QCOMPARE(download.codes(), codes);
    QCOMPARE(download.files(), files);
    // Counted after the wait, so a request sent late would show as well.
    QCOMPARE(server.requestCount(QStringLiteral("/setup.bin")), requests);
}

void tst_ResumableDownload::destroyedMidTransferKeepsWorkFiles()
{
    MiniHttpServer server;
    server.serve(QStringLiteral("/setup.bin"), { .body = body, .trickleBytes = 1000 });
    // The folder is declared outside the block so that it outlives the control. Download would
    // remove both together and leave nothing to look at.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("setup.bin"));
    {
        ResumableDownload control;
        control.setFileName(target);
        control.setUrl(server.url(QStringLiteral("/setup.bin")).toString());
        QSignalSpy progress(&control, &ResumableDownload::progressChanged);
        control.start();
        // Waits for the first bytes to be written, so that the control is destroyed in the middle
        // of the transfer with its work files open for use.
        QVERIFY(progress.wait(5000));
    }
    QVERIFY(QFile::exists(target + QStringLiteral(".dl")));
    QVERIFY(QFile::exists(target + QStringLiteral(".dl.cfg")));
    QVERIFY(!QFile::exists(target));
}

void tst_ResumableDownload::offsetsBeyondFourGigabytes()
{
    // 5 GiB is 5,368,709,120. An offset cut to 32 bits would become 1,073,741,824 and show in the
    // Range header, the file size or the place of the tail.
    const qint64 had = 5LL * 1024 * 1024 * 1024;
    const QByteArray tail = "tail";
    MiniHttpServer server;
    // The answer is written by hand, as a real body of this size would be needed otherwise. It
    // names bytes had to had + 3 of had + 4, which is the four bytes of the tail.
    server.serve(QStringLiteral("/setup.bin"),
        { .raw = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(had)
                + '-' + QByteArray::number(had + 3) + '/' + QByteArray::number(had + 4)
                + "\r\nContent-Length: 4\r\nConnection: close\r\n\r\n" + tail });
    Download download;
    const QString url = server.url(QStringLiteral("/setup.bin")).toString();
    download.control.setUrl(url);
    // A sparse data file: the size is what counts, not the bytes.
    QFile data(download.path(QStringLiteral("setup.bin.dl")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    QVERIFY(data.resize(had));
    data.close();
    QVERIFY(TestFiles::write(download.path(QStringLiteral("setup.bin.dl.cfg")), url.toUtf8()));

    download.control.start();
    QVERIFY(download.ended());
    QCOMPARE(rangeOf(server), "bytes=" + QByteArray::number(had) + '-');
    QCOMPARE(download.codes(), (QList<int>{ 1, 2, 3, 9 }));
    QFile result(download.path(QStringLiteral("setup.bin")));
    QCOMPARE(result.size(), had + 4);
    QVERIFY(result.open(QIODevice::ReadOnly));
    // Only the last four bytes are read; before them lies the 5 GiB hole.
    QVERIFY(result.seek(had));
    QCOMPARE(result.readAll(), tail);
    QCOMPARE(download.progress.last().at(0).toString(), QStringLiteral("5.00 GB"));
    QCOMPARE(download.progress.last().at(3).toString(), QStringLiteral("5.00 GB"));
}

void tst_ResumableDownload::withHttpPrefix_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("http") << "http://a/b"
                          << "http://a/b";
    QTest::newRow("HTTP in capitals") << "HTTP://a/b"
                                      << "HTTP://a/b";
    QTest::newRow("https") << "https://a/b"
                           << "https://a/b";
    QTest::newRow("HttpS mixed") << "HttpS://a/b"
                                 << "HttpS://a/b";
    QTest::newRow("no scheme") << "a/b"
                               << "http://a/b";
    // Blanks around the address are ignored when looking for the scheme but stay in the result, so
    // nothing is put in front.
    QTest::newRow("spaces kept") << "  http://a/b "
                                 << "  http://a/b ";
    // Only http and https count as a scheme, in any letter case. Anything else is taken for a bare
    // address and gets the prefix.
    QTest::newRow("other scheme") << "ftp://a/b"
                                  << "http://ftp://a/b";
}

void tst_ResumableDownload::withHttpPrefix()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(ResumableDownload::withHttpPrefix(address), expected);
}

void tst_ResumableDownload::formatByteSize_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0 bytes";
    QTest::newRow("below a kilobyte") << qint64(1023) << "1023 bytes";
    QTest::newRow("one kilobyte") << qint64(1024) << "1.00 KB";
    QTest::newRow("one and a half") << qint64(1536) << "1.50 KB";
    // 12,688 / 1024 is 12.39, shown as 12.3: three digits in all, with the rest cut off. One digit
    // before the point thus leaves two after it, and three leave none, as in 300 GB.
    QTest::newRow("tens") << qint64(12 * 1024 + 400) << "12.3 KB";
    // 1,048,575 / 1024 is 1023.999. Rounding would give 1024 KB, which is a megabyte; cutting
    // keeps it at 1023 KB.
    QTest::newRow("cut, not rounded up") << qint64(1024 * 1024 - 1) << "1023 KB";
    QTest::newRow("megabytes") << qint64(5 * 1024 * 1024 + 512 * 1024) << "5.50 MB";
    QTest::newRow("2 GiB") << 2LL * 1024 * 1024 * 1024 << "2.00 GB";
    QTest::newRow("beyond 32 bits") << 300LL * 1024 * 1024 * 1024 << "300 GB";
    // A negative count gives an empty text.
    QTest::newRow("negative") << qint64(-1) << "";
}

void tst_ResumableDownload::formatByteSize()
{
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(FormatByteSize(count), expected);
}

// Starts a QCoreApplication, whose event loop the network and the timers need, but no graphical
// one, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_ResumableDownload)
#include "tst_resumabledownload.moc"
