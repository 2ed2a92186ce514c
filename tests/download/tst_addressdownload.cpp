/*
 * Downloads from a small local server into a temporary folder and checks the return value, the
 * signals and above all what the folder holds afterwards. init() gives each test a new folder and
 * server, so names taken and requests counted never carry over. A test first tells the server what
 * to answer at a path and then runs AddressDownload, either with downloadAndWait() or with start()
 * and the finished signal. Cancelling and second starts happen inside the progress signal, that
 * is, while a transfer is under way. The tests of size, free space and speed share the helper
 * download(), which takes the limits and the expected outcome.
 */
#include "MiniHttpServer.h"
#include "TestFiles.h"
#include "download/AddressDownload.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Lets addColumn() and QFETCH carry a whole server answer as one column.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)

namespace {

// the size cap of the tests, far below the program's own
constexpr qint64 cap = 256 * 1024;

// The pattern makes misplaced data visible. i * 7 alone would repeat every 256 bytes; i / 251
// shifts it by one every 251 bytes. Byte 0 is 0 and byte 256 is 1792 + 1, which is 1 in a byte. A
// lost, doubled or swapped piece therefore changes the comparison.
QByteArray pictureBytes(qsizetype size)
{
    // Left unset at first, as the loop writes each byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

// One web address into one file against a server on 127.0.0.1: the whole body lands under the
// target name or a free one beside it, and every failure leaves the folder as it was.
class tst_AddressDownload final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void downloadsIntoFolder_data();
    void downloadsIntoFolder();
    void neverReplacesAnExistingFile();
    void failsWithoutWritingAnything_data();
    void failsWithoutWritingAnything();
    void cancelDuringSlowTransferLeavesNoFile();
    void secondStartWhileOneRunsIsRefused();
    void silencePastTheTimeOutEndsTheTransfer();
    void bodyPastTheCapIsCut_data();
    void bodyPastTheCapIsCut();
    void freeSpaceMarginIsKept_data();
    void freeSpaceMarginIsKept();
    void slowTransferFails_data();
    void slowTransferFails();
    void oneInstanceServesDownloadsOneAfterAnother();
    void abortWithNothingRunningChangesNothing();
    void finishedCarriesTheOutcome_data();
    void finishedCarriesTheOutcome();
    void startRefusedSendsNoFinished();

private:
    // Includes hidden and system entries, so a temporary file left behind shows up under whatever
    // name. The list is sorted by name, and comparisons rely on that order.
    QStringList folderEntries() const;
    // Downloads /body.png with the limits; false also when more than bound bytes arrived, which
    // the limits should have stopped long before.
    void download(const TransferLimits &limits, qint64 bound, bool saved);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MiniHttpServer> m_server;
};

void tst_AddressDownload::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_server = std::make_unique<MiniHttpServer>();
}

QStringList tst_AddressDownload::folderEntries() const
{
    return QDir(m_dir->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void tst_AddressDownload::downloadsIntoFolder_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");

    QTest::newRow("direct") << MiniHttpServer::Resource{};
    QTest::newRow("redirected") << MiniHttpServer::Resource{ .redirectTo = "/real/cat.png" };
    QTest::newRow("in pieces") << MiniHttpServer::Resource{ .trickleBytes = 40000 };
}

void tst_AddressDownload::downloadsIntoFolder()
{
    QFETCH(MiniHttpServer::Resource, resource);
    const QByteArray body = pictureBytes(150000);
    // In the redirected row the first address holds only the redirect and the body waits behind
    // the second. In the others the body is put straight into the fetched resource.
    if (resource.redirectTo.isEmpty())
        resource.body = body;
    else
        m_server->serve(QStringLiteral("/real/cat.png"), { .body = body });
    m_server->serve(QStringLiteral("/img/cat.png"), resource);

    AddressDownload download;
    QSignalSpy progress(&download, &AddressDownload::progress);
    QSignalSpy stopped(&download, &AddressDownload::stopped);
    const QString target = m_dir->filePath(QStringLiteral("cat.png"));
    // The call returns only when the transfer has ended, yet signals are delivered meanwhile, so
    // both spies have to be in place before it.
    QVERIFY(
        download.downloadAndWait(m_server->url(QStringLiteral("/img/cat.png")).toString(), target));

    QCOMPARE(download.savedPath(), target);
    QCOMPARE(TestFiles::read(target), body);
    // The target is the only entry, so no partial file remains beside it.
    QCOMPARE(folderEntries(), QStringList{ "cat.png" });
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!download.isBusy());
    QVERIFY(!progress.isEmpty());
    // The last progress must report received and total alike as 150000, so a listener sees the end
    // reached.
    QCOMPARE(progress.last().at(0).toLongLong(), body.size());
    QCOMPARE(progress.last().at(1).toLongLong(), body.size());
}

void tst_AddressDownload::neverReplacesAnExistingFile()
{
    m_server->serve(QStringLiteral("/cat.png"), { .body = "new" });
    const QString target = m_dir->filePath(QStringLiteral("cat.png"));
    QVERIFY(TestFiles::write(target, "earlier"));

    AddressDownload download;
    QVERIFY(download.downloadAndWait(m_server->url(QStringLiteral("/cat.png")).toString(), target));
    // The free name gets its number before the extension, so the file keeps its type.
    QCOMPARE(download.savedPath(), m_dir->filePath(QStringLiteral("cat(1).png")));
    QCOMPARE(TestFiles::read(target), QByteArray("earlier"));
    QCOMPARE(TestFiles::read(download.savedPath()), QByteArray("new"));
}

void tst_AddressDownload::failsWithoutWritingAnything_data()
{
    // An address that begins with a slash is a path on the test server. "closed" stands for a port
    // without a listener, and other text is passed on as it is.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");

    QTest::newRow("404") << "/missing.png"
                         << "cat.png";
    QTest::newRow("500") << "/error.png"
                         << "cat.png";
    QTest::newRow("redirect to 404") << "/moved.png"
                                     << "cat.png";
    QTest::newRow("cut short") << "/cut.png"
                               << "cat.png";
    QTest::newRow("destination is a folder") << "/cat.png"
                                             << "sub";
    QTest::newRow("destination ends in a separator") << "/cat.png"
                                                     << "";
    QTest::newRow("folder does not exist") << "/cat.png"
                                           << "none/cat.png";
    QTest::newRow("nothing listens") << "closed"
                                     << "cat.png";
    QTest::newRow("not a web address") << "no address"
                                       << "cat.png";
}

void tst_AddressDownload::failsWithoutWritingAnything()
{
    QFETCH(QString, address);
    QFETCH(QString, target);
    m_server->serve(QStringLiteral("/cat.png"), { .body = "picture" });
    // The error answers carry a body too; it must not end up in the target file.
    m_server->serve(
        QStringLiteral("/missing.png"), { .body = "<html>no such picture</html>", .status = 404 });
    m_server->serve(QStringLiteral("/error.png"), { .body = "<html>broken</html>", .status = 500 });
    m_server->serve(QStringLiteral("/moved.png"), { .redirectTo = "/missing.png" });
    m_server->serve(QStringLiteral("/cut.png"), { .body = pictureBytes(5000), .cutAfter = 1000 });
    // Made before the listing is taken, so the folder belongs to the expected state.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    const QStringList before = folderEntries();

    QString url = m_server->url(address).toString();
    if (address == u"closed")
        url = QStringLiteral("http://127.0.0.1:%1/cat.png").arg(MiniHttpServer::closedPort());
    else if (!address.startsWith(u'/'))
        url = address;

    AddressDownload download;
    // Joined by hand so that the empty target leaves a path that ends in the separator.
    QVERIFY(!download.downloadAndWait(url, m_dir->path() + u'/' + target));
    QCOMPARE(folderEntries(), before);
    // folderEntries() lists the top level only, so the subfolder has to be looked into separately.
    QVERIFY(QDir(m_dir->filePath(QStringLiteral("sub"))).isEmpty());
    QVERIFY(!download.isBusy());
}

void tst_AddressDownload::cancelDuringSlowTransferLeavesNoFile()
{
    // 400000 bytes in pieces of 1000 take 400 pieces; the abort at 3000 comes long before the end.
    m_server->serve(
        QStringLiteral("/slow.png"), { .body = pictureBytes(400000), .trickleBytes = 1000 });
    AddressDownload download;
    // the cancel button pressed while the picture is arriving
    connect(&download, &AddressDownload::progress, &download, [&download](qint64 received) {
        if (received >= 3000)
            download.abort();
    });
    QSignalSpy stopped(&download, &AddressDownload::stopped);

    QVERIFY(!download.downloadAndWait(m_server->url(QStringLiteral("/slow.png")).toString(),
        m_dir->filePath(QStringLiteral("slow.png"))));
    // Aborting from inside a progress signal must still end in exactly one stopped signal, and
    // downloadAndWait() must return.
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!download.isBusy());
    QCOMPARE(folderEntries(), QStringList());
}

void tst_AddressDownload::secondStartWhileOneRunsIsRefused()
{
    const QByteArray body = pictureBytes(20000);
    m_server->serve(QStringLiteral("/first.png"), { .body = body, .trickleBytes = 2000 });
    m_server->serve(QStringLiteral("/second.png"), { .body = "second" });
    AddressDownload download;
    // Empty until the first progress signal, so the second download is tried just once. The
    // comparison below also fails if no progress ever came.
    std::optional<bool> secondStart;
    connect(&download, &AddressDownload::progress, &download, [&] {
        if (!secondStart)
            secondStart
                = download.downloadAndWait(m_server->url(QStringLiteral("/second.png")).toString(),
                    m_dir->filePath(QStringLiteral("second.png")));
    });

    QVERIFY(download.downloadAndWait(m_server->url(QStringLiteral("/first.png")).toString(),
        m_dir->filePath(QStringLiteral("first.png"))));
    QCOMPARE(secondStart, std::optional<bool>(false));
    // Refused before anything was sent: the server never saw the second address.
    QCOMPARE(m_server->requestCount(QStringLiteral("/second.png")), 0);
    QCOMPARE(TestFiles::read(m_dir->filePath(QStringLiteral("first.png"))), body);
    QCOMPARE(folderEntries(), QStringList{ "first.png" });
}

void tst_AddressDownload::silencePastTheTimeOutEndsTheTransfer()
{
    m_server->serve(QStringLiteral("/stall.png"), { .stall = true });
    // Only the time is shortened; the other limits keep their defaults.
    AddressDownload download(TransferLimits{ .lowSpeedTime = 300ms });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!download.downloadAndWait(m_server->url(QStringLiteral("/stall.png")).toString(),
        m_dir->filePath(QStringLiteral("stall.png"))));
    // a coarse timer may fire a little early; the default 30 s would run far past the bound
    QVERIFY(clock.elapsed() >= 250);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(folderEntries(), QStringList());
    QVERIFY(!download.isBusy());
}

// The failed download stands in the middle on purpose: the instance must be ready again after a
// success and after a failure.
void tst_AddressDownload::oneInstanceServesDownloadsOneAfterAnother()
{
    m_server->serve(QStringLiteral("/a.png"), { .body = "first" });
    m_server->serve(QStringLiteral("/b.png"), { .body = "second" });
    m_server->serve(QStringLiteral("/c.png"), { .status = 404 });
    AddressDownload download;
    QVERIFY(download.downloadAndWait(m_server->url(QStringLiteral("/a.png")).toString(),
        m_dir->filePath(QStringLiteral("a.png"))));
    QVERIFY(!download.downloadAndWait(m_server->url(QStringLiteral("/c.png")).toString(),
        m_dir->filePath(QStringLiteral("c.png"))));
    QVERIFY(download.downloadAndWait(m_server->url(QStringLiteral("/b.png")).toString(),
        m_dir->filePath(QStringLiteral("b.png"))));
    QCOMPARE(TestFiles::read(m_dir->filePath(QStringLiteral("a.png"))), QByteArray("first"));
    QCOMPARE(TestFiles::read(m_dir->filePath(QStringLiteral("b.png"))), QByteArray("second"));
    // The extra parentheses are needed because braces do not keep the preprocessor from splitting
    // macro arguments at the comma.
    QCOMPARE(folderEntries(), (QStringList{ "a.png", "b.png" }));
}

void tst_AddressDownload::abortWithNothingRunningChangesNothing()
{
    m_server->serve(QStringLiteral("/a.png"), { .body = "first" });
    AddressDownload download;
    // With nothing to stop, the call must leave no mark that would end the next download at once.
    download.abort();
    QVERIFY(!download.isBusy());
    QVERIFY(download.downloadAndWait(m_server->url(QStringLiteral("/a.png")).toString(),
        m_dir->filePath(QStringLiteral("a.png"))));
}

void tst_AddressDownload::finishedCarriesTheOutcome_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("abort");
    // the file name written, empty for none, and what it holds
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("written") << "/cat.png" << false << "cat.png" << QByteArray("cat");
    QTest::newRow("name taken") << "/taken.png" << false << "taken(1).png" << QByteArray("new");
    QTest::newRow("404") << "/missing.png" << false << "" << QByteArray();
    QTest::newRow("aborted") << "/slow.png" << true << "" << QByteArray();
}

void tst_AddressDownload::finishedCarriesTheOutcome()
{
    QFETCH(QString, address);
    QFETCH(bool, abort);
    QFETCH(QString, written);
    QFETCH(QByteArray, content);
    m_server->serve(QStringLiteral("/cat.png"), { .body = "cat" });
    m_server->serve(QStringLiteral("/taken.png"), { .body = "new" });
    m_server->serve(QStringLiteral("/missing.png"), { .status = 404 });
    m_server->serve(
        QStringLiteral("/slow.png"), { .body = pictureBytes(400000), .trickleBytes = 1000 });
    // Written in all rows and before the listing, so this file is part of the expected state
    // everywhere.
    QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("taken.png")), "earlier"));
    const QStringList before = folderEntries();

    AddressDownload download;
    QSignalSpy finished(&download, &AddressDownload::finished);
    if (abort) {
        connect(&download, &AddressDownload::progress, &download, [&download](qint64 received) {
            if (received >= 3000)
                download.abort();
        });
    }
    // mid(1) takes off the slash, so "/taken.png" is to be saved as taken.png, the name already in
    // use.
    QVERIFY(download.start(m_server->url(address).toString(), m_dir->filePath(address.mid(1))));
    // the caller goes on while the body arrives
    QVERIFY(download.isBusy());
    // The outcome is never sent from within start(); it comes later through the event loop, which
    // wait() runs.
    QVERIFY(finished.isEmpty());

    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!download.isBusy());
    const QString path = written.isEmpty() ? QString() : m_dir->filePath(written);
    QCOMPARE(finished.first().at(0).toBool(), !written.isEmpty());
    // The signal carries the path really written, taken(1).png where the name was in use, and an
    // empty one after a failure.
    QCOMPARE(finished.first().at(1).toString(), path);
    if (written.isEmpty()) {
        QCOMPARE(folderEntries(), before);
    } else {
        QCOMPARE(download.savedPath(), path);
        // The new name is appended and the list sorted again to match the order of
        // folderEntries(): taken.png and then cat.png become cat.png, taken.png.
        QStringList entries = before;
        entries << written;
        entries.sort();
        QCOMPARE(folderEntries(), entries);
        QCOMPARE(TestFiles::read(path), content);
    }
}

// A refusal is told by the return value alone. Both early refusals, for a bad address and for a
// missing folder, leave the instance free for the start that follows.
void tst_AddressDownload::startRefusedSendsNoFinished()
{
    m_server->serve(QStringLiteral("/cat.png"), { .body = "cat" });
    AddressDownload download;
    QSignalSpy finished(&download, &AddressDownload::finished);
    QVERIFY(
        !download.start(QStringLiteral("no address"), m_dir->filePath(QStringLiteral("a.png"))));
    QVERIFY(!download.start(m_server->url(QStringLiteral("/cat.png")).toString(),
        m_dir->filePath(QStringLiteral("none/cat.png"))));

    QVERIFY(download.start(m_server->url(QStringLiteral("/cat.png")).toString(),
        m_dir->filePath(QStringLiteral("cat.png"))));
    // one at a time: the second start is refused and the first goes on
    QVERIFY(!download.start(m_server->url(QStringLiteral("/cat.png")).toString(),
        m_dir->filePath(QStringLiteral("second.png"))));
    QVERIFY(finished.wait(10000));
    // Leaves time for a late signal from one of the refused starts before they are counted.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(folderEntries(), QStringList{ "cat.png" });
}

// The local object hides the method's own name inside the body. bound is no limit of the download
// but a brake for the test, so that an endless body cannot run on.
void tst_AddressDownload::download(const TransferLimits &limits, qint64 bound, bool saved)
{
    AddressDownload download(limits);
    bool overran = false;
    connect(&download, &AddressDownload::progress, &download, [&](qint64 received) {
        // Aborting makes downloadAndWait() return false, which looks just like a limit doing its
        // work. overran keeps the two apart, and it is set once so that further signals do not
        // abort again.
        if (received > bound && !overran) {
            overran = true;
            download.abort();
        }
    });
    const QString target = m_dir->filePath(QStringLiteral("body.png"));
    QCOMPARE(
        download.downloadAndWait(m_server->url(QStringLiteral("/body.png")).toString(), target),
        saved);
    QVERIFY2(!overran, "the transfer ran past its limits");
    QVERIFY(!download.isBusy());
    // nothing else, not even a hidden file
    QCOMPARE(folderEntries(), saved ? QStringList{ "body.png" } : QStringList());
    if (saved)
        QVERIFY(QFileInfo(target).size() <= limits.maxBytes);
}

void tst_AddressDownload::bodyPastTheCapIsCut_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<bool>("saved");

    const QByteArray picture = pictureBytes(1000);
    // Without a length in the header only counting the bytes that arrive can stop the transfer.
    QTest::newRow("endless, no length")
        << MiniHttpServer::Resource{ .body = picture, .noContentLength = true, .endless = true }
        << false;
    QTest::newRow("endless, chunked")
        << MiniHttpServer::Resource{ .body = picture, .chunked = true, .endless = true } << false;
    // Announces 2 to the power 40 bytes, far more than the cap of 262144, so the header alone
    // tells that the body is too large.
    QTest::newRow("endless behind a length past the cap") << MiniHttpServer::Resource{
        .body = picture, .endless = true, .announcedLength = qint64(1) << 40
    } << false;
    // In HTTP a body ends at its announced length: 5000 bytes are taken and saved, and what the
    // server sends behind them does not belong to the file.
    QTest::newRow("lying length within the cap, endless behind")
        << MiniHttpServer::Resource{ .body = picture, .endless = true, .announcedLength = 5000 }
        << true;
    QTest::newRow("a byte past the cap")
        << MiniHttpServer::Resource{ .body = pictureBytes(cap + 1) } << false;
    QTest::newRow("a byte past the cap, no length")
        << MiniHttpServer::Resource{ .body = pictureBytes(cap + 1), .noContentLength = true }
        << false;
    // The cap itself is still allowed; 262145 bytes, one more, are not.
    QTest::newRow("the cap") << MiniHttpServer::Resource{ .body = pictureBytes(cap) } << true;
    QTest::newRow("the cap, no length")
        << MiniHttpServer::Resource{ .body = pictureBytes(cap), .noContentLength = true } << true;
}

void tst_AddressDownload::bodyPastTheCapIsCut()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(bool, saved);
    m_server->serve(QStringLiteral("/body.png"), resource);
    // Sixteen times the cap is 4 MiB: enough for data already on its way when the limit acts, and
    // little enough to end an endless body soon.
    download(TransferLimits{ .maxBytes = cap }, 16 * cap, saved);
}

void tst_AddressDownload::freeSpaceMarginIsKept_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    // free space beyond the margin when the download starts
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("saved");

    const QByteArray picture = pictureBytes(1000);
    // A 64-bit type, because 64 * 1024 of these, 64 GiB, would not fit into an int.
    const qint64 mebibyte = 1 << 20;
    // far beyond what anyone else frees while the test runs
    QTest::newRow("no room left") << MiniHttpServer::Resource{ .body = picture }
                                  << -64 * 1024 * mebibyte << false;
    QTest::newRow("room left") << MiniHttpServer::Resource{ .body = picture } << 1024 * mebibyte
                               << true;
    // 256 MiB are announced for 64 MiB of room, so the length by itself rules the download out.
    QTest::newRow("length past the room") << MiniHttpServer::Resource{
        .body = picture, .endless = true, .announcedLength = 256 * mebibyte
    } << 64 * mebibyte << false;
    // No length gives warning here, so the margin has to be watched while the body arrives.
    QTest::newRow("endless body fills the room")
        << MiniHttpServer::Resource{ .body = picture, .noContentLength = true, .endless = true }
        << 64 * mebibyte << false;
}

void tst_AddressDownload::freeSpaceMarginIsKept()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(qint64, room);
    QFETCH(bool, saved);
    m_server->serve(QStringLiteral("/body.png"), resource);
    // The margin is worked out from the space free right now: free space less room. A room of 64
    // MiB lets that much be written before the margin is touched, and a negative room puts the
    // margin above what is free. The bound is three times the room, or 1 MiB where the room is
    // negative.
    const qint64 available = QStorageInfo(m_dir->path()).bytesAvailable();
    QVERIFY(available > 0);
    // the received body must fit into the room
    download(TransferLimits{ .freeSpaceMargin = available - room },
        std::max<qint64>(3 * room, 1 << 20), saved);
}

void tst_AddressDownload::slowTransferFails_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<bool>("saved");

    // 400 bytes, one each 100 ms, come to 10 bytes a second. The line is never silent for long, so
    // a limit on silence alone would let this run its 40 s.
    QTest::newRow("a byte at a time") << MiniHttpServer::Resource{
        .body = pictureBytes(400), .trickleBytes = 1, .trickleIntervalMs = 100
    } << false;
    // 20000 bytes in pieces of 500 a second stay under 1024 bytes a second.
    QTest::newRow("below the lowest speed") << MiniHttpServer::Resource{
        .body = pictureBytes(20000), .trickleBytes = 500, .trickleIntervalMs = 1000
    } << false;
    // Ten pieces of 6000 bytes, 100 ms apart, come to about 60000 bytes a second, far above the
    // limit.
    QTest::newRow("steadily above the lowest speed") << MiniHttpServer::Resource{
        .body = pictureBytes(60000), .trickleBytes = 6000, .trickleIntervalMs = 100
    } << true;
}

// The bound handed on is the size of the body, which the received bytes cannot pass, so the speed
// limit alone decides the outcome.
void tst_AddressDownload::slowTransferFails()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(bool, saved);
    m_server->serve(QStringLiteral("/body.png"), resource);
    // 1 KB/s over 2 s: each drip above would take 40 s
    download(TransferLimits{ .lowSpeedBytesPerSecond = 1024, .lowSpeedTime = 2s },
        resource.body.size(), saved);
}

// Network, timers and files need only an event loop, not a display.
QTEST_GUILESS_MAIN(tst_AddressDownload)
#include "tst_addressdownload.moc"
