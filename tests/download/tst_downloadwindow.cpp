/*
 * Runs a real DownloadWindow against a local HTTP server and checks the outcome label, the picture
 * folder and the window's own widgets. A test registers replies on the server, makes the window
 * from the fixture, sets an address and starts the download. Starting it blocks until the transfer
 * has ended, so results are compared straight afterwards without waiting. Tests that must act
 * during a transfer do so from the progress signal, which arrives while the starting call is still
 * on the stack. The window is a local variable and so is gone before cleanup() frees the fixture
 * it was built on.
 */
#include "MiniHttpServer.h"
#include "TestFiles.h"
#include "download/AddressDownload.h"
#include "download/DownloadWindow.h"
#include "settings/SettingsRecord.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the download window works through: a stand-in for the floating window with its hidden
// address box and outcome label, and settings that put pictures into a temporary folder.
struct DownFixture
{
    // Members are built in the order of their declaration, so dir has to stay above pictureFolder,
    // whose path is taken from it.
    DownFixture() : pictureFolder(dir.filePath(QStringLiteral("pictures")))
    {
        QDir().mkpath(pictureFolder);
        settings.setText(Setting::PictureFolder, pictureFolder);
    }

    // The window is returned without a copy, which a QObject would not allow: it is built directly
    // in the caller's variable.
    DownloadWindow window() { return DownloadWindow(address, outcome, settings, &floating); }

    // Hidden files are listed too, so that a leftover under a dotted name would also make a
    // comparison fail. Sorting by name gives the lists a fixed order.
    QStringList pictures() const
    {
        return QDir(pictureFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    QString pictureFolder;
    SettingsRecord settings;
    // Has to stay above its two children. Members are destroyed in reverse order, so the children
    // detach themselves first; otherwise this widget would delete objects that are not on the
    // heap.
    QWidget floating;
    QLineEdit address{ &floating };
    QLabel outcome{ &floating };
};

} // namespace

// The download window: what its download button fetches, where it puts it and what it leaves in
// the floating window's outcome label, its cancel button and its life from the hidden button.
class tst_DownloadWindow final : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row as well, so no row sees the files or
    // the request counts of an earlier one.
    void init();
    void cleanup();
    void downloadButtonFetchesTheFloatingWindowsAddress();
    void failureLeavesFailAndNoFile_data();
    void failureLeavesFailAndNoFile();
    void folderEndingInSeparatorGetsNoSecondOne();
    void cancelDuringSlowTransferLeavesNoFile();
    void secondDownloadWhileOneRunsFails();
    void progressDrawsBarAndCaption_data();
    void progressDrawsBarAndCaption();
    void progressOfARealDownloadEndsFull();
    void downloadAddressReturnsTheOutcome_data();
    void downloadAddressReturnsTheOutcome();

private:
    QLabel *outcome() const { return &m_fixture->outcome; }
    void setAddress(const QString &address) { m_fixture->address.setText(address); }
    // The name must be that of an existing button: findChild gives null for an unknown name, and
    // the callers use the result at once.
    static QPushButton *button(DownloadWindow &window, const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1StringView(name));
    }

    std::unique_ptr<DownFixture> m_fixture;
    std::unique_ptr<MiniHttpServer> m_server;
};

void tst_DownloadWindow::init()
{
    m_fixture = std::make_unique<DownFixture>();
    QVERIFY(m_fixture->dir.isValid());
    m_server = std::make_unique<MiniHttpServer>();
}

void tst_DownloadWindow::cleanup()
{
    // Only the fixture goes here, and the temporary folder with it. The server stays until the
    // next init() replaces it.
    m_fixture.reset();
}

void tst_DownloadWindow::downloadButtonFetchesTheFloatingWindowsAddress()
{
    m_server->serve(QStringLiteral("/img/cat.png"), { .body = "cat picture" });
    DownloadWindow window = m_fixture->window();
    auto *txtURL = window.findChild<QLineEdit *>(QStringLiteral("txtURL"));
    // A decoy in the window's own box: the click has to overwrite it with the floating window's
    // address before fetching.
    txtURL->setText(QStringLiteral("http://127.0.0.1:1/typed.png"));
    const QString address = m_server->url(QStringLiteral("/img/cat.png")).toString();
    setAddress(address);

    button(window, "cmdDownload")->click();
    QCOMPARE(txtURL->text(), address);
    QCOMPARE(outcome()->text(), QStringLiteral("成功"));
    QCOMPARE(m_fixture->pictures(), QStringList{ "cat.png" });
    QCOMPARE(TestFiles::read(m_fixture->pictureFolder + QStringLiteral("/cat.png")),
        QByteArray("cat picture"));
    QVERIFY(button(window, "cmdDownload")->isEnabled());
    QCOMPARE(m_server->requestCount(QStringLiteral("/typed.png")), 0);

    // a second fetch of the same address does not replace the first file
    button(window, "cmdDownload")->click();
    QCOMPARE(outcome()->text(), QStringLiteral("成功"));
    // "(" sorts before ".", so the second file is listed first. The outer parentheses keep the
    // comma in the braces from splitting the macro's arguments.
    QCOMPARE(m_fixture->pictures(), (QStringList{ "cat(1).png", "cat.png" }));
}

void tst_DownloadWindow::failureLeavesFailAndNoFile_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("404") << "/img/missing.png";
    // The server does answer this address and the next one, so the failure has to come from the
    // missing file name and not from the reply.
    QTest::newRow("address ends in a slash") << "/img/";
    QTest::newRow("last part without a dot") << "/img/cat";
    QTest::newRow("no separator at all") << "cat.png";
    // ".." contains a dot and would pass a test for a dot alone, yet as a file name it leads out
    // of the picture folder.
    QTest::newRow("parent folder") << "/img/..";
    QTest::newRow("empty") << "";
}

void tst_DownloadWindow::failureLeavesFailAndNoFile()
{
    QFETCH(QString, address);
    m_server->serve(QStringLiteral("/img/"), { .body = "index" });
    m_server->serve(QStringLiteral("/img/cat"), { .body = "cat" });
    // Only rows with a leading slash are sent to the server; "cat.png" and the empty text reach
    // the window as they stand. The root address ends in a slash, which is cut because the row
    // brings its own.
    if (address.startsWith(u'/'))
        address = m_server->url(QStringLiteral("/")).toString().chopped(1) + address;
    DownloadWindow window = m_fixture->window();
    // Starts from the opposite outcome, so the failure text can only come from this press.
    outcome()->setText(QStringLiteral("成功"));
    setAddress(address);

    window.pressDownload();
    QCOMPARE(outcome()->text(), QStringLiteral("失败"));
    QCOMPARE(m_fixture->pictures(), QStringList());
    // The folder above is checked as well, where a file written through ".." would land.
    QCOMPARE(QDir(m_fixture->dir.path()).entryList(QDir::Files), QStringList());
}

void tst_DownloadWindow::folderEndingInSeparatorGetsNoSecondOne()
{
    m_server->serve(QStringLiteral("/cat.png"), { .body = "cat" });
    // Must come before the window is made, so that the window sees the changed folder from the
    // start.
    m_fixture->settings.setText(
        Setting::PictureFolder, m_fixture->pictureFolder + QStringLiteral("/"));
    DownloadWindow window = m_fixture->window();
    setAddress(m_server->url(QStringLiteral("/cat.png")).toString());
    window.pressDownload();
    QCOMPARE(outcome()->text(), QStringLiteral("成功"));
    // The path is compared as text: "pictures//cat.png" would open the same file, and a folder
    // listing could not tell the two apart.
    QCOMPARE(window.addressDownload().savedPath(),
        m_fixture->pictureFolder + QStringLiteral("/cat.png"));
}

void tst_DownloadWindow::cancelDuringSlowTransferLeavesNoFile()
{
    m_server->serve(
        QStringLiteral("/slow.png"), { .body = QByteArray(300000, 'x'), .trickleBytes = 1000 });
    DownloadWindow window = m_fixture->window();
    bool disabledDuringDownload = false;
    // Runs inside pressDownload(), at each progress report. Cancelling at 2000 of 300000 bytes
    // leaves nearly the whole body outstanding, so the transfer cannot have finished by itself.
    connect(&window.addressDownload(), &AddressDownload::progress, &window, [&](qint64 received) {
        disabledDuringDownload = !button(window, "cmdDownload")->isEnabled();
        if (received >= 2000)
            button(window, "cmdCancel")->click();
    });
    setAddress(m_server->url(QStringLiteral("/slow.png")).toString());

    window.pressDownload();
    QVERIFY(disabledDuringDownload);
    QCOMPARE(outcome()->text(), QStringLiteral("失败"));
    QVERIFY(button(window, "cmdDownload")->isEnabled());
    QCOMPARE(m_fixture->pictures(), QStringList());

    // nothing running: cancel changes nothing
    button(window, "cmdCancel")->click();
    QVERIFY(!window.addressDownload().isBusy());
}

void tst_DownloadWindow::secondDownloadWhileOneRunsFails()
{
    m_server->serve(
        QStringLiteral("/slow.png"), { .body = QByteArray(20000, 'x'), .trickleBytes = 2000 });
    DownloadWindow window = m_fixture->window();
    QString outcomeOfSecond;
    // Presses again from within the running download. The label is never empty after a press, so
    // the check at the top limits this to one extra attempt.
    connect(&window.addressDownload(), &AddressDownload::progress, &window, [&] {
        if (!outcomeOfSecond.isEmpty())
            return;
        window.pressDownload();
        outcomeOfSecond = outcome()->text();
    });
    setAddress(m_server->url(QStringLiteral("/slow.png")).toString());

    window.pressDownload();
    // The second press's failure had to be copied when it happened, because the first download
    // writes its own success over it at the end.
    QCOMPARE(outcomeOfSecond, QStringLiteral("失败"));
    QCOMPARE(outcome()->text(), QStringLiteral("成功"));
    QCOMPARE(m_fixture->pictures(), QStringList{ "slow.png" });
}

void tst_DownloadWindow::progressDrawsBarAndCaption_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QString>("caption");

    // A full bar has 30 cells: 2000 of 4000 gives 15, and 1 of 3 gives 10.
    QTest::newRow("half") << 2000LL << 4000LL << 15 << "文件下载DEMO(50.00%,速度 = 7KB/S)";
    QTest::newRow("a third") << 1LL << 3LL << 10 << "文件下载DEMO(33.33%,速度 = 7KB/S)";
    // 1/60 of 30 cells is 0.5 and becomes 0, while 3/60 gives 1.5 and becomes 2. Ties go to the
    // even number; rounding halves up would draw one cell here.
    QTest::newRow("half a cell goes to even 0")
        << 1LL << 60LL << 0 << "文件下载DEMO(1.67%,速度 = 7KB/S)";
    QTest::newRow("a cell and a half goes to even 2")
        << 3LL << 60LL << 2 << "文件下载DEMO(5.00%,速度 = 7KB/S)";
    // A total of -1 means that the size is unknown: no bar and no percentage. The -1 under cells
    // is this table's own mark for an empty bar.
    QTest::newRow("size not told") << 500LL << -1LL << -1 << "文件下载DEMO";
}

void tst_DownloadWindow::progressDrawsBarAndCaption()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, cells);
    QFETCH(QString, caption);
    DownloadWindow window = m_fixture->window();
    auto *labProgress = window.findChild<QLabel *>(QStringLiteral("labProgress"));
    QCOMPARE(labProgress->text(), QString());

    // Signals are public, so the test can fire one without any transfer. The last argument is the
    // speed that shows up as 7KB/S.
    emit window.addressDownload().progress(received, total, 7);
    QCOMPARE(labProgress->text(), cells < 0 ? QString() : QStringLiteral("■").repeated(cells));
    QCOMPARE(window.windowTitle(), caption);
}

void tst_DownloadWindow::progressOfARealDownloadEndsFull()
{
    m_server->serve(
        QStringLiteral("/cat.png"), { .body = QByteArray(40000, 'x'), .trickleBytes = 4000 });
    DownloadWindow window = m_fixture->window();
    setAddress(m_server->url(QStringLiteral("/cat.png")).toString());
    window.pressDownload();

    QCOMPARE(outcome()->text(), QStringLiteral("成功"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labProgress"))->text(),
        QStringLiteral("■").repeated(30));
    // The speed depends on the machine, so any digits are accepted; the percentage must be exactly
    // 100.00.
    static const QRegularExpression caption(
        QStringLiteral("^文件下载DEMO\\(100\\.00%,速度 = \\d+KB/S\\)$"));
    QVERIFY2(caption.match(window.windowTitle()).hasMatch(), qPrintable(window.windowTitle()));
}

void tst_DownloadWindow::downloadAddressReturnsTheOutcome_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("pictures");

    QTest::newRow("written") << "/img/cat.png" << true << QStringList{ "cat.png" };
    QTest::newRow("404") << "/img/missing.png" << false << QStringList();
    QTest::newRow("no name in the address") << "/img/" << false << QStringList();
}

void tst_DownloadWindow::downloadAddressReturnsTheOutcome()
{
    QFETCH(QString, path);
    QFETCH(bool, ok);
    QFETCH(QStringList, pictures);
    m_server->serve(QStringLiteral("/img/cat.png"), { .body = "cat picture" });
    m_server->serve(QStringLiteral("/img/"), { .body = "index" });
    DownloadWindow window = m_fixture->window();
    // neither read nor written: the outcome is the return value
    outcome()->setText(QStringLiteral("untouched"));
    // A decoy in the floating window's box: downloadAddress() has to use its argument and leave
    // this one alone.
    setAddress(QStringLiteral("http://127.0.0.1:1/other.png"));
    const QString address = m_server->url(path).toString();

    QCOMPARE(window.downloadAddress(address), ok);
    QCOMPARE(outcome()->text(), QStringLiteral("untouched"));
    QCOMPARE(m_fixture->pictures(), pictures);
    // The window's box shows the address after a failed download too.
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("txtURL"))->text(), address);
    QCOMPARE(m_server->requestCount(QStringLiteral("/other.png")), 0);
}

// Widgets need a QApplication, which this macro creates before the test object.
QTEST_MAIN(tst_DownloadWindow)
#include "tst_downloadwindow.moc"
