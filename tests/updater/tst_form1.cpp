/*
 * Runs the update window against a local server, from reading its configuration to starting the
 * downloaded file, and checks its texts, files and requests. The Updater fixture holds the server,
 * the target folder and the window, and replaces the program start with a list, so that nothing
 * downloaded is run. Tests that serve their own configuration do so after building the fixture,
 * because the download address contains the server's port; this works as long as no events have
 * run in between. They then wait for configured() before clicking.
 */
#include "ByteSize.h"
#include "FileSignature.h"
#include "Form1.h"
#include "MiniHttpServer.h"
#include "ProgressBar.h"
#include "TestFiles.h"
#include "WinHttpDown.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString configPath = QStringLiteral("/version/download/config.txt");
// One repeat is 10 + 13 = 23 bytes, so the payload is 4600 bytes long, enough to be sent in
// pieces.
const QByteArray payload = QByteArray("#!/bin/sh\necho updated\n").repeated(200);

// A window whose configuration and download come from a test server, and whose program
// starts are only recorded.
struct Updater
{
    QTemporaryDir folder;
    MiniHttpServer server;
    QStringList started;
    Form1 *window = nullptr;

    // The configuration is served before the window exists, so even a request made at once would
    // find it. The window gets the fixture's address, folder and key and a start function that
    // records the path and reports success.
    explicit Updater(const QByteArray &config, const QByteArray &publicKey = {})
    {
        server.serve(configPath, { .body = config });
        window = new Form1(
            { server.url(configPath), 3s, folder.path(), publicKey, [this](const QString &program) {
                 started.append(program);
                 return true;
             } });
        // Closing must not delete the window: tests look at it after it has closed, and the
        // destructor deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
    }
    // Deletes the window in the body, while the server and the folder it uses still exist; members
    // are destroyed afterwards.
    ~Updater() { delete window; }

    QString url(const QString &path) const { return server.url(path).toString(); }
    // The label is found by its object name, which has to be that of a QLabel in the window.
    QString text(const char *label) const
    {
        return window->findChild<QLabel *>(QLatin1String(label))->text();
    }
    void click(const char *button)
    {
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // Waits for a save path, which the window also sets when the configuration could not be
    // fetched. A click on Command1 sets one too, so this has to come before the click to mean
    // anything.
    bool configured()
    {
        return QTest::qWaitFor([this] { return !window->savePath().isEmpty(); }, 5000);
    }
};

// Builds the configuration text: the address, then the file name and the texts for shuoming, size
// and v, then the signature, with a bar between fields. The caller joins the fields in rest.
QByteArray config(const QString &address, const QByteArray &rest)
{
    return address.toUtf8() + '|' + rest;
}

} // namespace

class tst_Form1 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void configurationFillsTheWindow();
    void configurationEdgeCases_data();
    void configurationEdgeCases();
    void updateBeforeTheConfigurationOnlySetsThePath();
    void unsafeNamesDownloadNothing_data();
    void unsafeNamesDownloadNothing();
    void signatureDecidesTheStart_data();
    void signatureDecidesTheStart();
    void takenNameStartsTheFileThatWasMade();
    void pauseAndResumeFromTheButtons();
    void stopShowsItsText();
    void exitPictureCloses_data();
    void exitPictureCloses();
    void stateTexts_data();
    void stateTexts();
    void buildSettingReachesTheWindow();

private:
    // Made once in initTestCase and shared by the tests. The signature fits the exact bytes of
    // payload, so a change to payload needs no other edit here.
    FileSignature::KeyPair m_keys;
    QByteArray m_signature;
};

void tst_Form1::initTestCase()
{
    m_keys = FileSignature::generate();
    QCOMPARE(m_keys.publicKey.size(), 32);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("payload"));
    QVERIFY(TestFiles::write(file, payload));
    const auto signature = FileSignature::sign(file, m_keys.privateKey);
    QVERIFY(signature);
    // The configuration is a line of text, so the binary signature goes into it as Base64.
    m_signature = signature->toBase64();
}

void tst_Form1::configurationFillsTheWindow()
{
    // The line ending after the signature must not become part of it: the check below expects the
    // signature without it.
    Updater updater(config(QStringLiteral("http://example.invalid/setup.sh"),
        "setup.sh|V 1.1|165 bytes|New version|" + m_signature + "\r\n"));
    // The window has been shown but no answer can have been handled yet, so the label is still
    // empty.
    QVERIFY(updater.text("v").isEmpty());
    QVERIFY(updater.configured());
    QCOMPARE(updater.text("v"), QStringLiteral("New version"));
    QCOMPARE(updater.text("shuoming"), QStringLiteral("V 1.1"));
    QCOMPARE(updater.text("size"), QStringLiteral("165 bytes"));
    QCOMPARE(updater.window->downloadAddress(), QStringLiteral("http://example.invalid/setup.sh"));
    QCOMPARE(updater.window->fileName(), QStringLiteral("setup.sh"));
    QCOMPARE(updater.window->signature(), m_signature);
    QCOMPARE(updater.window->savePath(), updater.folder.filePath(QStringLiteral("setup.sh")));
    QVERIFY(updater.window->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(updater.server.requestCount(configPath), 1);
    // Fetched once only.
    QTest::qWait(700);
    QCOMPARE(updater.server.requestCount(configPath), 1);
    QCOMPARE(updater.window->size(), QSize(380, 102));
}

void tst_Form1::configurationEdgeCases_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("v");
    QTest::addColumn<QString>("shuoming");
    QTest::addColumn<QString>("savedAs");
    // With fewer fields than expected, the file name is still used, the missing text stays empty
    // and v shows the whole configuration.
    QTest::newRow("two fields: v keeps the whole text")
        << 200 << QByteArray("http://x/a.sh|a.sh") << "http://x/a.sh|a.sh"
        << ""
        << "a.sh";
    QTest::newRow("fields after the sixth are ignored")
        << 200 << QByteArray("u|b.sh|t|s|main|sig|more") << "main"
        << "t"
        << "b.sh";
    // The body of an error answer must not be used, although it would be a complete configuration.
    // The save path is then the folder with a slash and no name.
    QTest::newRow("no configuration") << 404 << QByteArray("u|c.sh|t|s|main") << ""
                                      << ""
                                      << "";
}

void tst_Form1::configurationEdgeCases()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, v);
    QFETCH(QString, shuoming);
    QFETCH(QString, savedAs);
    Updater updater(body);
    // Serves the path again because the constructor served it with status 200; the later call
    // decides the answer.
    updater.server.serve(configPath, { .body = body, .status = status });
    QVERIFY(updater.configured());
    QCOMPARE(updater.text("v"), v);
    QCOMPARE(updater.text("shuoming"), shuoming);
    QCOMPARE(updater.window->savePath(), updater.folder.path() + u'/' + savedAs);
}

void tst_Form1::updateBeforeTheConfigurationOnlySetsThePath()
{
    Updater updater(config(QStringLiteral("http://127.0.0.1:1/x"), "setup.sh|t|s|v"));
    // Clicks before the configuration has been handled: the path becomes the bare folder, no
    // download state appears, and the file name is added once the configuration arrives.
    updater.click("Command1");
    QCOMPARE(updater.window->savePath(), updater.folder.path() + u'/');
    QVERIFY(updater.window->stateText().isEmpty());
    QVERIFY(QTest::qWaitFor(
        [&] { return updater.window->savePath().endsWith(QLatin1String("setup.sh")); }, 5000));
}

// Names that would lead out of the folder, stand for a folder or name no file at all. Backslash
// and colon count as well, since they separate paths and drives on Windows.
void tst_Form1::unsafeNamesDownloadNothing_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("dot dot") << QByteArray("..");
    QTest::newRow("dot") << QByteArray(".");
    QTest::newRow("slash") << QByteArray("../evil.sh");
    QTest::newRow("backslash") << QByteArray("a\\b.sh");
    QTest::newRow("colon") << QByteArray("c:evil.sh");
    QTest::newRow("empty") << QByteArray();
}

void tst_Form1::unsafeNamesDownloadNothing()
{
    QFETCH(QByteArray, name);
    Updater updater("");
    updater.server.serve(
        configPath, { .body = config(updater.url(QStringLiteral("/setup.sh")), name + "|t|s|v") });
    // The file is really there to fetch, so a missing request can only come from the window's
    // refusal.
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    QVERIFY(updater.configured());
    updater.click("Command1");
    // Nothing signals that a download was refused, so the test leaves time for a request to arrive
    // before counting none.
    QTest::qWait(200);
    QCOMPARE(updater.server.requestCount(QStringLiteral("/setup.sh")), 0);
    QVERIFY(updater.window->stateText().isEmpty());
    QVERIFY(!updater.window->download()->isRunning());
}

// Each row changes one link between file, signature and key. The reason is a part of the text the
// window shows; an empty one means that the file is started.
void tst_Form1::signatureDecidesTheStart_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QByteArray>("signatureField");
    // Which key the window holds: "right", "other", "none" or "broken".
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reason");

    QByteArray changed = payload;
    // Flips the lowest bit of the byte at index 10, the first after "#!/bin/sh\n", which turns
    // "echo" into "dcho". The length stays the same, so only the signature can tell the
    // difference.
    changed[10] = char(changed[10] ^ 1);
    QTest::newRow("good signature") << payload << QByteArray("|sig") << "right"
                                    << "";
    QTest::newRow("a changed byte") << changed << QByteArray("|sig") << "right"
                                    << "does not match";
    QTest::newRow("no signature field") << payload << QByteArray() << "right"
                                        << "no signature";
    // A field that holds nothing but the line ending counts as no signature, not as a wrong one.
    QTest::newRow("empty signature field") << payload << QByteArray("|\r\n") << "right"
                                           << "no signature";
    QTest::newRow("signature not base64") << payload << QByteArray("|not a signature") << "right"
                                          << "does not match";
    QTest::newRow("wrong key") << payload << QByteArray("|sig") << "other"
                               << "does not match";
    QTest::newRow("no key in the build") << payload << QByteArray("|sig") << "none"
                                         << "without the maker's key";
    QTest::newRow("broken key") << payload << QByteArray("|sig") << "broken"
                                << "not valid";
}

void tst_Form1::signatureDecidesTheStart()
{
    QFETCH(QByteArray, served);
    QFETCH(QByteArray, signatureField);
    QFETCH(QString, key);
    QFETCH(QString, reason);

    // "other" is a well-formed key from a new pair that did not sign the payload; any value not
    // named here, such as "none", gives an empty key.
    const QByteArray publicKey = key == u"right" ? m_keys.publicKey.toBase64()
        : key == u"other"                        ? FileSignature::generate().publicKey.toBase64()
        : key == u"broken"                       ? QByteArray("c2hvcnQ=")
                                                 : QByteArray();
    Updater updater("", publicKey);
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = served });
    QByteArray field = signatureField;
    field.replace("sig", m_signature);
    updater.server.serve(configPath,
        { .body
            = config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|Update") + field });
    QVERIFY(updater.configured());

    updater.click("Command1");
    // The click has to start the download before it returns; if it started later, this wait would
    // be over at once and the checks would look too early.
    QVERIFY(QTest::qWaitFor([&] { return !updater.window->download()->isRunning(); }, 5000));
    const QString path = updater.folder.filePath(QStringLiteral("setup.sh"));
    // The file stays on disk in both cases, even when it is then refused.
    QCOMPARE(TestFiles::read(path), served);
    if (reason.isEmpty()) {
        QCOMPARE(updater.started, QStringList{ path });
        // The right to execute comes with an accepted signature; the other branch checks that no
        // one has it on a refused file.
        QVERIFY(QFile::permissions(path) & QFile::ExeOwner);
        QVERIFY(!updater.window->isVisible());
        QCOMPARE(updater.window->stateText(), QStringLiteral("下载完毕"));
    } else {
        QVERIFY(updater.started.isEmpty());
        QVERIFY(
            !(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther)));
        QVERIFY(updater.window->isVisible());
        QVERIFY2(updater.text("v").contains(reason), qPrintable(updater.text("v")));
        QCOMPARE(updater.window->stateText(), updater.text("v"));
    }
}

void tst_Form1::takenNameStartsTheFileThatWasMade()
{
    Updater updater("", m_keys.publicKey.toBase64());
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    updater.server.serve(configPath,
        { .body
            = config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v|") + m_signature });
    // Takes the name before the click, so the download has to move to setup(1).sh. The signature
    // check and the start must follow it there: the old file does not match the signature.
    QVERIFY(TestFiles::write(updater.folder.filePath(QStringLiteral("setup.sh")), "old"));
    QVERIFY(updater.configured());
    updater.click("Command1");
    QTRY_COMPARE_WITH_TIMEOUT(updater.started.size(), 1, 5000);
    QCOMPARE(updater.started.first(), updater.folder.filePath(QStringLiteral("setup(1).sh")));
    QCOMPARE(TestFiles::read(updater.started.first()), payload);
}

void tst_Form1::pauseAndResumeFromTheButtons()
{
    Updater updater("", m_keys.publicKey.toBase64());
    // 4600 bytes at 200 per 100 ms take 23 pieces and over two seconds, which leaves time to pause
    // in the middle.
    updater.server.serve(QStringLiteral("/setup.sh"),
        { .body = payload, .trickleBytes = 200, .trickleIntervalMs = 100 });
    updater.server.serve(configPath,
        { .body
            = config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v|") + m_signature });
    QVERIFY(updater.configured());
    auto *bar = updater.window->findChild<ProgressBar *>(QStringLiteral("ProgressBar1"));

    updater.click("Command1");
    // Waits for the first progress, so that the pause leaves a part to go on from; one piece is
    // about 4 percent.
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 5000);
    updater.click("Command2");
    // Read without a wait, so the pause has to take effect within the click.
    QCOMPARE(updater.window->stateText(), QStringLiteral("暂停下载"));
    const double pausedAt = bar->value();
    QVERIFY(pausedAt < 100);
    QVERIFY(updater.window->percentText().endsWith(u'%'));
    QVERIFY(updater.window->speedText().endsWith(QLatin1String("/s")));
    QCOMPARE(updater.window->totalSizeText(), FormatByteSize(payload.size()));
    QVERIFY(bar->toolTip().contains(QStringLiteral("暂停下载")));

    // The rest is served at once to keep the test short; the body must stay the same, or the
    // joined file would fail its signature.
    updater.server.serve(QStringLiteral("/setup.sh"), { .body = payload });
    updater.click("Command1");
    QTRY_COMPARE_WITH_TIMEOUT(updater.started.size(), 1, 5000);
    // A download begun afresh would ask from byte 0. The comparison below then shows that the two
    // parts join without a gap or an overlap.
    QVERIFY(updater.server.requests().last().headers.value("range") != "bytes=0-");
    QCOMPARE(TestFiles::read(updater.started.first()), payload);
    QCOMPARE(bar->value(), 100.0);
}

void tst_Form1::stopShowsItsText()
{
    Updater updater("");
    updater.server.serve(QStringLiteral("/setup.sh"),
        { .body = payload, .trickleBytes = 200, .trickleIntervalMs = 100 });
    updater.server.serve(
        configPath, { .body = config(updater.url(QStringLiteral("/setup.sh")), "setup.sh|t|s|v") });
    QVERIFY(updater.configured());
    updater.click("Command1");
    // Text about received bytes shows that the transfer is under way, so the stop interrupts a
    // real download.
    QTRY_VERIFY_WITH_TIMEOUT(!updater.window->doneText().isEmpty(), 5000);
    updater.click("Command3");
    QCOMPARE(updater.window->stateText(), QStringLiteral("停止下载"));
    // Unlike a pause, a stop leaves nothing to resume from, and the file has to be gone by the
    // time the click returns.
    QVERIFY(!QFile::exists(updater.folder.filePath(QStringLiteral("setup.sh.dl.cfg"))));
    QVERIFY(updater.window->isVisible());
}

void tst_Form1::exitPictureCloses_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("exit picture") << false;
    QTest::newRow("Escape") << true;
}

// Both ways out work without the configuration, which has not been waited for.
void tst_Form1::exitPictureCloses()
{
    QFETCH(bool, escape);

    Updater updater("u|a.sh|t|s|v");
    auto *exit = updater.window->findChild<QLabel *>(QStringLiteral("Image3"));
    QCOMPARE(exit->toolTip(), QStringLiteral("Exit"));
    if (escape)
        QTest::keyClick(updater.window, Qt::Key_Escape);
    else
        QTest::mouseClick(exit, Qt::LeftButton);
    QVERIFY(!updater.window->isVisible());
}

void tst_Form1::stateTexts_data()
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
    // 11 is the first number above the known states and stands for any other, which gets an empty
    // text.
    QTest::newRow("other") << 11 << "";
}

void tst_Form1::stateTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QCOMPARE(Form1::stateTextFor(state), text);
}

// The other tests pass a key of their own or none, so this one checks that the real dependencies
// carry the key set at build time.
void tst_Form1::buildSettingReachesTheWindow()
{
    QCOMPARE(Form1::Dependencies::real().publicKey, QByteArray(BUILD_PUBLIC_KEY));
}

// The window is made of widgets, so unlike a test of the server alone this one needs a GUI
// application.
QTEST_MAIN(tst_Form1)
#include "tst_form1.moc"
