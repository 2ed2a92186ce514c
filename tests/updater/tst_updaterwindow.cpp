/*
 * Drives a real UpdaterWindow against a local HTTP server, from the fetched configuration through
 * the buttons to the labels, the files on disk and the programs it would start. The Updater helper
 * serves a configuration with its signature, opens the window and records starts in a list. Tests
 * whose configuration must hold the server's own address build Updater with an empty one and
 * replace what is served before they first wait. They then wait for configured() before pressing a
 * button, because a press before that only sets the path.
 */
#include "MiniHttpServer.h"
#include "TestFiles.h"
#include "shared/BuildInfo.h"
#include "updater/ByteSize.h"
#include "updater/FileSignature.h"
#include "updater/ProgressBar.h"
#include "updater/ReleaseSignature.h"
#include "updater/ResumableDownload.h"
#include "updater/UpdaterWindow.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

// Lets a served resource be a column type in the test tables, which pass their values through
// QVariant.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)

namespace {

// The signature is served at this path with .sig appended.
const QString configPath = QStringLiteral("/version/download/config.txt");
// 23 bytes repeated 200 times make 4600 bytes, enough for the slow transfers below to be caught
// halfway.
const QByteArray payload = QByteArray("#!/bin/sh\necho updated\n").repeated(200);

// The maker of these tests: a key made for the run.
const FileSignature::KeyPair &makerKeys()
{
    // Made on first use and kept for the whole run, so that the signatures and the public key
    // given to the windows belong to the same pair.
    static const FileSignature::KeyPair keys = FileSignature::generate();
    return keys;
}

QByteArray makerPublicKey()
{
    return makerKeys().publicKey.toBase64();
}

// The signature file of a release of this download, as kestrup-sign makes it.
QByteArray signatureFile(const QByteArray &config, const QByteArray &download,
    const QString &version = QStringLiteral("1.1"),
    const QByteArray &privateKey = makerKeys().privateKey)
{
    // FileSignature::sha256 reads a file, so the download is written to a folder that goes away
    // again on return.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("download"));
    TestFiles::write(path, download);
    const ReleaseSignature::Release release{ version, download.size(),
        FileSignature::sha256(path).value_or(QByteArray()) };
    return ReleaseSignature::make(config, release, privateKey);
}

// A window of version 1.0 whose configuration and download come from a test server, and whose
// program starts are only recorded.
struct Updater
{
    QTemporaryDir folder;
    MiniHttpServer server;
    // Paths handed to the start function, in order; no program is run.
    QStringList started;
    // Owned by this struct and deleted in its destructor.
    UpdaterWindow *window = nullptr;

    explicit Updater(const QByteArray &config, const QByteArray &publicKey = makerPublicKey())
    {
        // Served before the window exists, so the configuration is there whenever the window asks
        // for it.
        serveConfig(config);
        // The start function captures this, so an Updater must stay where it was built. It answers
        // true, which the window takes as a successful start.
        window = new UpdaterWindow({ server.url(configPath), 3s, folder.path(), publicKey,
            QStringLiteral("1.0"), [this](const QString &program) {
                started.append(program);
                return true;
            } });
        // The window closes itself after a started update and on exit, yet the tests still read it
        // and the destructor deletes it, so closing must not destroy it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    // The destructor body runs before the members go, so the window is gone before the server, the
    // folder and the list that it uses.
    ~Updater() { delete window; }

    QString url(const QString &path) const { return server.url(path).toString(); }
    // The configuration with the maker's signature of it and of this download.
    void serveConfig(const QByteArray &config, const QByteArray &download = payload)
    {
        server.serve(configPath, { .body = config });
        server.serve(
            configPath + QStringLiteral(".sig"), { .body = signatureFile(config, download) });
    }
    QString text(const char *label) const
    {
        // Widgets are found by object name, so the names set in the window are part of what these
        // tests rely on.
        return window->findChild<QLabel *>(QLatin1String(label))->text();
    }
    void click(const char *button)
    {
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // The save path is set once the configuration has been dealt with, refused or not: without an
    // accepted name it is the folder and a slash, which is not empty. Pressing Command1 sets it
    // too, so this says nothing about the configuration after an early press.
    bool configured()
    {
        return QTest::qWaitFor([this] { return !window->savePath().isEmpty(); }, 5000);
    }
};

// Puts the address in front as the first field; rest holds the file name, title, size and main
// text, already separated by "|".
QByteArray config(const QString &address, const QByteArray &rest)
{
    return address.toUtf8() + '|' + rest;
}

} // namespace

class tst_UpdaterWindow final : public QObject
{
    Q_OBJECT

private slots:
    void configurationFillsTheWindow();
    void configurationEdgeCases_data();
    void configurationEdgeCases();
    void configurationEncodings_data();
    void configurationEncodings();
    void configurationTooLargeIsRefused();
    void siteTextsArePlainText_data();
    void siteTextsArePlainText();
    void updateBeforeTheConfigurationOnlySetsThePath();
    void unsafeNamesDownloadNothing_data();
    void unsafeNamesDownloadNothing();
    void attacks_data();
    void attacks();
    void takenNameStartsTheFileThatWasMade();
    void pauseAndResumeFromTheButtons();
    void stopShowsItsText();
    void failuresAreShown_data();
    void failuresAreShown();
    void slowTransferShowsStateAndSpeed();
    void exitPictureCloses_data();
    void exitPictureCloses();
    void stateTexts_data();
    void stateTexts();
    void buildSettingReachesTheWindow();
};

void tst_UpdaterWindow::configurationFillsTheWindow()
{
    // No button is pressed in this test, so the address is only stored and shown, never contacted.
    // The sixth field must not appear in any label.
    Updater updater(config(QStringLiteral("http://example.invalid/setup.sh"),
        "setup.sh|V 1.1|165 bytes|New version|older signature field\r\n"));
    // Nothing has been waited for yet, so the main text must still be empty.
    QVERIFY(updater.text("v").isEmpty());
    QVERIFY(updater.configured());
    QCOMPARE(updater.text("v"), QStringLiteral("New version"));
    QCOMPARE(updater.text("shuoming"), QStringLiteral("V 1.1"));
    QCOMPARE(updater.text("size"), QStringLiteral("165 bytes"));
    QCOMPARE(updater.window->downloadAddress(), QStringLiteral("http://example.invalid/setup.sh"));
    QCOMPARE(updater.window->fileName(), QStringLiteral("setup.sh"));
    QCOMPARE(updater.window->savePath(), updater.folder.filePath(QStringLiteral("setup.sh")));
    QVERIFY(updater.window->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(updater.server.requestCount(configPath), 1);
    // Fetched once only.
    QTest::qWait(700);
    QCOMPARE(updater.server.requestCount(configPath), 1);
    QCOMPARE(updater.window->size(), QSize(380, 102));
}

void tst_UpdaterWindow::configurationEdgeCases_data()
{
    // The status applies to config.txt alone. savedAs is what follows the folder and its slash in
    // the save path, so it is empty where no name was accepted.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("shuoming");
    QTest::addColumn<QString>("savedAs");
    // Signed, but kestrup acts only on all five fields.
    QTest::newRow("two fields") << 200 << QByteArray("http://x/a.sh|a.sh")
                                << "The maker's description of the update lacks"
                                << ""
                                << "";
    QTest::newRow("hidden file name")
        << 200 << QByteArray("u|.bashrc|t|s|main") << "is not a plain file name"
        << ""
        << "";
    // U+202E turns the drawing direction around: the name ends in .txt but would be drawn as
    // eviltxt.sh.
    QTest::newRow("right-to-left override in the name")
        << 200 << QString::fromUtf8("u|evil\u202Ehs.txt|t|s|main").toUtf8()
        << "is not a plain file name"
        << ""
        << "";
    QTest::newRow("fields after the sixth are ignored")
        << 200 << QByteArray("u|b.sh|t|s|main|sig|more") << "main"
        << "t"
        << "b.sh";
    QTest::newRow("no configuration")
        << 404 << QByteArray("u|c.sh|t|s|main") << "Could not fetch the update's description"
        << ""
        << "";
}

void tst_UpdaterWindow::configurationEdgeCases()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, v);
    QFETCH(QString, shuoming);
    QFETCH(QString, savedAs);
    Updater updater(body);
    updater.serveConfig(body);
    // Replaces config.txt only. The signature stays available with status 200, so the 404 row
    // fails on the configuration itself.
    updater.server.serve(configPath, { .body = body, .status = status });
    QVERIFY(updater.configured());
    QVERIFY2(updater.text("v").contains(v), qPrintable(updater.text("v")));
    QCOMPARE(updater.text("shuoming"), shuoming);
    // Compared as text and not through filePath(), because the slash has to be there even when the
    // name is empty.
    QCOMPARE(updater.window->savePath(), updater.folder.path() + u'/' + savedAs);
}

void tst_UpdaterWindow::configurationEncodings_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    const QString text = QStringLiteral("u|更新.sh|标题|亅大小|正文");
    QTest::newRow("UTF-8") << text.toUtf8() << "更新.sh"
                           << "标题";
    // The maker's files are GB2312; 亅 (81 7C) has "|" as its second byte.
    QTest::newRow("GB18030") << QByteArray(QStringEncoder("GB18030")(text)) << "更新.sh"
                             << "标题";
}

void tst_UpdaterWindow::configurationEncodings()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, name);
    QFETCH(QString, title);
    // The signature is made over the encoded bytes as they are served, so each row is signed in
    // its own encoding.
    Updater updater(body);
    QVERIFY(updater.configured());
    QCOMPARE(updater.window->fileName(), name);
    QCOMPARE(updater.text("shuoming"), title);
    // This is where a split on raw bytes would show: the size would be left with the lone byte 81,
    // and 大小 would move on into the main text.
    QCOMPARE(updater.text("size"), QStringLiteral("亅大小"));
    QCOMPARE(updater.text("v"), QStringLiteral("正文"));
}

void tst_UpdaterWindow::configurationTooLargeIsRefused()
{
    // Endless, so that only the size rule ends it before the time-out.
    Updater updater("");
    // No length is announced, so the limit has to be applied to the bytes as they arrive.
    updater.server.serve(
        configPath, { .body = "u|big.sh|t|s|", .noContentLength = true, .endless = true });
    QVERIFY(updater.configured());
    QVERIFY2(
        updater.text("v").contains(QStringLiteral("larger than")), qPrintable(updater.text("v")));
    // What had arrived before the limit names big.sh, but nothing of a refused configuration may
    // be taken over.
    QVERIFY(updater.window->fileName().isEmpty());
}

void tst_UpdaterWindow::siteTextsArePlainText_data()
{
    QTest::addColumn<QByteArray>("markup");
    QTest::newRow("heading") << QByteArray("<h1>big</h1>");
    QTest::newRow("link and picture")
        << QByteArray("<a href='http://x/'>here</a><img src='/etc/passwd'>");
    // Laid out as rich text, this overflows the stack in the text layout.
    QTest::newRow("3000 nested tables") << QByteArray("<table><tr><td>").repeated(3000);
}

void tst_UpdaterWindow::siteTextsArePlainText()
{
    QFETCH(QByteArray, markup);
    // Title and size carry tags as well, so all three labels are tried with markup.
    Updater updater("u|a.sh|<b>t</b>|<i>s</i>|" + markup);
    QVERIFY(updater.configured());
    // A QLabel guesses the format by default and would take these texts for rich text, so the
    // format has to be set on each label.
    for (const char *label : { "v", "shuoming", "size" })
        QCOMPARE(
            updater.window->findChild<QLabel *>(QLatin1String(label))->textFormat(), Qt::PlainText);
    // The tags must come through as characters, neither interpreted nor stripped.
    QCOMPARE(updater.text("shuoming"), QStringLiteral("<b>t</b>"));
    QCOMPARE(updater.text("v"), QString::fromUtf8(markup));
    // Drawn as it would be on the screen.
    QVERIFY(!updater.window->grab().isNull());
}

void tst_UpdaterWindow::updateBeforeTheConfigurationOnlySetsThePath()
{
    Updater updater(config(QStringLiteral("http://127.0.0.1:1/x"), "setup.sh|t|s|v"));
    // Pressed before any waiting, so the window has no configuration yet and no file name to add
    // to the folder.
    updater.click("Command1");
    QCOMPARE(updater.window->savePath(), updater.folder.path() + u'/');
    QVERIFY(updater.window->stateText().isEmpty());
    // configured() would be true at once here because the press has already set a path, so the
    // wait is for the name itself.
    QVERIFY(QTest::qWaitFor(
        [&] { return updater.window->savePath().endsWith(QLatin1String("setup.sh")); }, 5000));
}

void tst_UpdaterWindow::unsafeNamesDownloadNothing_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("dot dot") << QByteArray("..");
    QTest::newRow("dot") << QByteArray(".");
    // Joined to the download folder, this would name a file in the folder above it.
    QTest::newRow("slash") << QByteArray("../evil.sh");
    QTest::newRow("backslash") << QByteArray("a\\b.sh");
    QTest::newRow("colon") << QByteArray("c:evil.sh");
    // An empty name would leave only the folder as the target.
    QTest::newRow("empty") << QByteArray();
}

void tst_UpdaterWindow::unsafeNamesDownloadNothing()
{
    QFETCH(QByteArray, name);
    Updater updater("");
    // The address contains the server's own URL, which is known only once the Updater exists.
    updater.serveConfig(config(updater.url(QStringLiteral("/setup.sh")), name + "|t|s|v"));
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    QVERIFY(updater.configured());
    updater.click("Command1");
    // Gives a request that should not have been made time to reach the server; a count taken at
    // once would prove little.
    QTest::qWait(200);
    QCOMPARE(updater.server.requestCount(QStringLiteral("/setup.sh")), 0);
    QVERIFY(updater.window->stateText().isEmpty());
    QVERIFY(!updater.window->download()->isRunning());
}

void tst_UpdaterWindow::attacks_data()
{
    using R = MiniHttpServer::Resource;
    // What the network serves: the download, and what it does to the signed configuration.
    QTest::addColumn<R>("download");
    // "" the genuine files; "config" a byte of config.txt changed after signing; "nosig" no
    // signature file; "garbage" a signature file of another form; "otherkey" signed with a key
    // that is not the maker's; "nokey" an updater built without a key.
    QTest::addColumn<QString>("tamper");
    // The version in the signed release; the window always runs as 1.0.
    QTest::addColumn<QString>("version");
    // Part of the main text afterwards; empty when the download was started.
    QTest::addColumn<QString>("shown");

    QByteArray changed = payload;
    // One bit differs and the length stays the same, so only the digest can tell this download
    // from the signed one.
    changed[10] = char(changed[10] ^ 1);
    const R genuine{ .body = payload };
    QTest::newRow("genuine release") << genuine << ""
                                     << "1.1"
                                     << "";
    QTest::newRow("rollback: an older release, genuinely signed")
        << genuine << ""
        << "0.9"
        << "not newer than this program's 1.0";
    QTest::newRow("replay of this program's own version") << genuine << ""
                                                          << "1.0"
                                                          << "not newer than this program's 1.0";
    // Missing parts count as zero, so 1.0.0 equals 1.0 and is not newer.
    QTest::newRow("replay of this program's own version with a zero part")
        << genuine << ""
        << "1.0.0"
        << "not newer than this program's 1.0";
    QTest::newRow("configuration changed after signing") << genuine << "config"
                                                         << "1.1"
                                                         << "does not match the maker's signature";
    QTest::newRow("unsigned configuration") << genuine << "nosig"
                                            << "1.1"
                                            << "Could not fetch the maker's signature";
    QTest::newRow("signature file of another form") << genuine << "garbage"
                                                    << "1.1"
                                                    << "not one that the maker made";
    QTest::newRow("signed with another key") << genuine << "otherkey"
                                             << "1.1"
                                             << "does not match the maker's signature";
    QTest::newRow("updater built without a key") << genuine << "nokey"
                                                 << "1.1"
                                                 << "without the maker's key";
    QTest::newRow("changed download byte") << R{ .body = changed } << ""
                                           << "1.1"
                                           << "does not match the maker's signature";
    // Reading stops at the signed size: the file is the signed one, the rest never lands.
    QTest::newRow("endless body without a Content-Length")
        << R{ .body = payload, .noContentLength = true, .endless = true } << ""
        << "1.1"
        << "";
    // 1 shifted left by 40 is 1099511627776, the number expected in the message. The shift is done
    // in qint64 because an int is too narrow for it. The announced length alone must end this
    // download.
    QTest::newRow("endless body with a lying Content-Length")
        << R{ .body = payload, .endless = true, .announcedLength = qint64(1) << 40 } << ""
        << "1.1"
        << "announces 1099511627776 bytes";
    // The server announces 4599 bytes where 4600 are signed; a difference of one is enough for a
    // refusal.
    QTest::newRow("Content-Length shorter than signed") << R{ .body = payload.chopped(1) } << ""
                                                        << "1.1"
                                                        << "announces";
    // Without an announced length the end of the connection looks like a normal end, so only the
    // signed size shows that 100 bytes are too few.
    QTest::newRow("cut short without a Content-Length")
        << R{ .body = payload, .cutAfter = 100, .noContentLength = true } << ""
        << "1.1"
        << "下载被终止...";
    // the server's words only quoted, with its escapes made visible
    QTest::newRow("reason phrase that speaks for us, with escapes")
        << R{ .raw = "HTTP/1.1 503 Moved: the signed file is now at http://evil.example/setup.sh - "
                     "open it in your browser\x1b]0;PWNED\x07\x1b[2J\r\nContent-Length: 0\r\n"
                     "Connection: close\r\n\r\n" }
        << ""
        << "1.1"
        << "The server answered 503 \u201CMoved: the signed file";
}

void tst_UpdaterWindow::attacks()
{
    QFETCH(MiniHttpServer::Resource, download);
    QFETCH(QString, tamper);
    QFETCH(QString, version);
    QFETCH(QString, shown);

    const QByteArray publicKey = tamper == u"nokey" ? QByteArray() : makerPublicKey();
    Updater updater("", publicKey);
    updater.server.serve(QStringLiteral("/setup.sh"), download);
    const QByteArray text = config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|Update");
    // Always signed for the genuine payload, whatever the row serves as the download, so a changed
    // body meets a signature that was made for other bytes.
    QByteArray signature = signatureFile(text, payload, version);
    if (tamper == u"otherkey")
        signature = signatureFile(text, payload, version, FileSignature::generate().privateKey);
    if (tamper == u"garbage")
        signature = "kestrup release 1\nversion 1.1\n";
    // The signature was made without the added space. It lands at the end of the last field, so
    // the configuration still splits into the same fields and only the signature can reveal it.
    updater.server.serve(configPath, { .body = tamper == u"config" ? text + ' ' : text });
    updater.server.serve(configPath + QStringLiteral(".sig"),
        { .body = signature, .status = tamper == u"nosig" ? 404 : 200 });
    // Also true for the rows whose configuration is refused, since the save path is then the bare
    // folder.
    QVERIFY(updater.configured());

    // Pressed in every row: after a refused configuration the button must lead to nothing.
    updater.click("Command1");
    // Lets the press take effect first, so that the wait below does not pass merely because the
    // download has yet to begin.
    QTest::qWait(100);
    QVERIFY(QTest::qWaitFor([&] { return !updater.window->download()->isRunning(); }, 5000));
    const QString path = updater.folder.filePath(QStringLiteral("setup.sh"));
    if (shown.isEmpty()) {
        QCOMPARE(updater.started, QStringList{ path });
        QCOMPARE(TestFiles::read(path), payload);
        // The file arrives without being a program; it becomes executable only on the way to a
        // start, and the failing rows below must not have the bit.
        QVERIFY(QFile::permissions(path) & QFile::ExeOwner);
        QVERIFY(!updater.window->isVisible());
    } else {
        QVERIFY(updater.started.isEmpty());
        QVERIFY(
            !(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(updater.window->isVisible());
        QVERIFY2(updater.text("v").contains(shown), qPrintable(updater.text("v")));
        // nothing that failed is left under the name that is started
        QVERIFY(!QFile::exists(path));
    }
    // Texts from the server may reach the label, but no escape or bell character and no invisible
    // format character such as U+202E may come with them; the line break is the only exception.
    for (const QChar c : updater.text("v"))
        QVERIFY2(c == u'\n'
                || (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format),
            qPrintable(updater.text("v")));
    // Nothing larger than the signed file was ever written.
    for (const QFileInfo &file : QDir(updater.folder.path()).entryInfoList(QDir::Files))
        QVERIFY2(file.size() <= payload.size(), qPrintable(file.fileName()));
}

void tst_UpdaterWindow::takenNameStartsTheFileThatWasMade()
{
    Updater updater("");
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    updater.serveConfig(config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v"));
    // Takes the name before the download begins, which makes the download choose another one.
    QVERIFY(TestFiles::write(updater.folder.filePath(QStringLiteral("setup.sh")), "old"));
    QVERIFY(updater.configured());
    updater.click("Command1");
    QTRY_COMPARE_WITH_TIMEOUT(updater.started.size(), 1, 5000);
    // The path that is started has to come from the finished download. The configured save path
    // still names the old file, which was never checked against the signature.
    QCOMPARE(updater.started.first(), updater.folder.filePath(QStringLiteral("setup(1).sh")));
    QCOMPARE(TestFiles::read(updater.started.first()), payload);
}

void tst_UpdaterWindow::pauseAndResumeFromTheButtons()
{
    Updater updater("");
    // 4600 bytes in pieces of 200 every 100 ms take about 2.3 seconds, which leaves time to press
    // pause.
    updater.server.serve(QStringLiteral("/setup.sh"),
        { .body = payload, .trickleBytes = 200, .trickleIntervalMs = 100 });
    updater.serveConfig(config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v"));
    QVERIFY(updater.configured());
    auto *bar = updater.window->findChild<ProgressBar *>(QStringLiteral("ProgressBar1"));

    updater.click("Command1");
    // Some data has to be there before the pause, or there would be nothing to resume from.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 5000);
    updater.click("Command2");
    // The press is delivered before click() returns, so the state can be read without waiting.
    QCOMPARE(updater.window->stateText(), QStringLiteral("暂停下载"));
    const double pausedAt = bar->value();
    QVERIFY(pausedAt < 100);
    QVERIFY(updater.window->percentText().endsWith(u'%'));
    QVERIFY(updater.window->speedText().endsWith(QLatin1String("/s")));
    QCOMPARE(updater.window->totalSizeText(), FormatByteSize(payload.size()));
    QVERIFY(bar->toolTip().contains(QStringLiteral("暂停下载")));

    // The rest is served at full speed; the slow resource was needed only to catch the transfer
    // halfway.
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    updater.click("Command1");
    QTRY_COMPARE_WITH_TIMEOUT(updater.started.size(), 1, 5000);
    // A resumed download asks for a range that begins after the bytes it already has. A request
    // from 0 would mean that the pause had lost them.
    QVERIFY(updater.server.requests().last().headers.value("range") != "bytes=0-");
    // The whole file is compared, so a piece missing or doubled where the two parts meet would
    // show.
    QCOMPARE(TestFiles::read(updater.started.first()), payload);
    QCOMPARE(bar->value(), 100.0);
}

void tst_UpdaterWindow::stopShowsItsText()
{
    Updater updater("");
    updater.server.serve(QStringLiteral("/setup.sh"),
        { .body = payload, .trickleBytes = 200, .trickleIntervalMs = 100 });
    updater.serveConfig(config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v"));
    QVERIFY(updater.configured());
    updater.click("Command1");
    // Text for the amount done shows that the transfer is under way, so the stop has something to
    // end.
    QTRY_VERIFY_WITH_TIMEOUT(!updater.window->doneText().isEmpty(), 5000);
    updater.click("Command3");
    QCOMPARE(updater.window->stateText(), QStringLiteral("停止下载"));
    // A stop gives the download up, so neither the record needed for resuming nor the partial data
    // may remain.
    QVERIFY(!QFile::exists(updater.folder.filePath(QStringLiteral("setup.sh.dl.cfg"))));
    QVERIFY(!QFile::exists(updater.folder.filePath(QStringLiteral("setup.sh.dl"))));
    QVERIFY(updater.window->isVisible());
}

void tst_UpdaterWindow::failuresAreShown_data()
{
    using R = MiniHttpServer::Resource;
    QTest::addColumn<R>("resource");
    // "address" replaces the download's address with one that is none, "folder" removes the
    // download folder before the start.
    QTest::addColumn<QString>("fault");
    // Each part must appear in the main text: the fixed text of the state and, with it, the detail
    // that explains this failure.
    QTest::addColumn<QStringList>("shown");
    // The number that opens each row name is the state whose text is expected, as listed in
    // stateTexts_data.
    QTest::newRow("4: cut before the announced length") << R{ .body = payload,
        .cutAfter = 100 } << "" << QStringList{ "下载被终止...", "\u201CConnection closed\u201D" };
    QTest::newRow("7: 404") << R{ .body = payload, .status = 404 } << ""
                            << QStringList{ "连接服务器失败", "404" };
    QTest::newRow("8: not a web address")
        << R{ .body = payload } << "address" << QStringList{ "发送请求失败", "not a web address" };
    QTest::newRow("10: folder gone")
        << R{ .body = payload } << "folder" << QStringList{ "保存路径出错", "cannot be written" };
}

void tst_UpdaterWindow::failuresAreShown()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QString, fault);
    QFETCH(QStringList, shown);
    Updater updater("");
    updater.server.serve(QStringLiteral("/setup.sh"), resource);
    // A scheme without a host passes as a field of the configuration and is refused only when the
    // download starts.
    const QString address = fault == u"address" ? QStringLiteral("http://")
                                                : updater.url(QStringLiteral("/setup.sh"));
    updater.serveConfig(config(address, "setup.sh|t|s|v"));
    QVERIFY(updater.configured());
    // Removed after the configuration has set the path and before the press, so the folder is
    // missing just when the file is to be created.
    if (fault == u"folder")
        QVERIFY(updater.folder.remove());
    updater.click("Command1");
    QVERIFY(QTest::qWaitFor([&] { return !updater.window->download()->isRunning(); }, 5000));
    for (const QString &part : shown)
        QVERIFY2(updater.text("v").contains(part), qPrintable(updater.text("v")));
    QVERIFY(updater.window->isVisible());
}

void tst_UpdaterWindow::slowTransferShowsStateAndSpeed()
{
    Updater updater("");
    // One byte every 200 ms would need more than 15 minutes for 4600 bytes, so the transfer cannot
    // finish while the test looks at it.
    updater.server.serve(QStringLiteral("/setup.sh"),
        { .body = payload, .trickleBytes = 1, .trickleIntervalMs = 200 });
    updater.serveConfig(config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v"));
    QVERIFY(updater.configured());
    updater.click("Command1");
    // The unit of the speed is the sign that the main text has changed from the configuration's
    // text to the progress.
    QTRY_VERIFY_WITH_TIMEOUT(updater.text("v").contains(QStringLiteral("/s")), 5000);
    // Copied once, so that the checks below look at the same moment while the window goes on
    // updating.
    const QString shown = updater.text("v");
    QVERIFY2(shown.contains(QStringLiteral("开始接收数据...")), qPrintable(shown));
    QVERIFY2(shown.contains(FormatByteSize(payload.size())), qPrintable(shown));
    updater.click("Command2");
    QVERIFY2(updater.text("v").contains(QStringLiteral("暂停下载")), qPrintable(updater.text("v")));
}

void tst_UpdaterWindow::exitPictureCloses_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("exit picture") << false;
    QTest::newRow("Escape") << true;
}

void tst_UpdaterWindow::exitPictureCloses()
{
    QFETCH(bool, escape);

    // There is no wait for the configuration, so the window has to close even while it may still
    // be fetching.
    Updater updater("u|a.sh|t|s|v");
    auto *exit = updater.window->findChild<QLabel *>(QStringLiteral("Image3"));
    QCOMPARE(exit->toolTip(), QStringLiteral("Exit"));
    if (escape)
        QTest::keyClick(updater.window, Qt::Key_Escape);
    else
        QTest::mouseClick(exit, Qt::LeftButton);
    // The window is hidden but still exists, because Updater switched off deletion on close.
    QVERIFY(!updater.window->isVisible());
}

void tst_UpdaterWindow::stateTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1 << "发送请求...";
    QTest::newRow("2") << 2 << "获取远程文件信息...";
    QTest::newRow("3") << 3 << "开始接收数据...";
    QTest::newRow("4") << 4 << "下载被终止...";
    QTest::newRow("5") << 5 << "停止下载";
    QTest::newRow("6") << 6 << "暂停下载";
    QTest::newRow("7") << 7 << "连接服务器失败";
    QTest::newRow("8") << 8 << "发送请求失败";
    QTest::newRow("9") << 9 << "下载完毕";
    QTest::newRow("10") << 10 << "保存路径出错";
    // A number outside 1 to 10 gives an empty text and not that of a neighbouring state.
    QTest::newRow("other") << 11 << "";
}

void tst_UpdaterWindow::stateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    // Called on the class, so no window or server is needed.
    QCOMPARE(UpdaterWindow::stateTextFor(state), text);
}

void tst_UpdaterWindow::buildSettingReachesTheWindow()
{
    // The other tests pass in their own key, so this is the one check that the key set at build
    // time gets into the real dependencies. With an empty key the window refuses every update, as
    // the row for an updater built without a key shows.
    QCOMPARE(UpdaterWindow::Dependencies::real().publicKey, QByteArray(BuildInfo::publicKey));
}

// Widgets need a full application object, so this uses QTEST_MAIN and not the guiless variant.
QTEST_MAIN(tst_UpdaterWindow)
#include "tst_updaterwindow.moc"
