/*
 * Drives the about window through its public open() and its named child widgets, mostly against a
 * local HTTP server that plays the version file's site. The tests take their dependencies from one
 * helper, change what they need, open the window and wait for the result label, as the check ends
 * asynchronously. The window pointer and the list of opened addresses are shared by the tests, so
 * both are reset after each one. The last test talks to a separately started site and is skipped
 * without its address.
 */
#include "MiniHttpServer.h"
#include "TestFiles.h"
#include "about/AboutWindow.h"
#include "shared/MakerSite.h"
#include "shared/Twips.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

// Lets the data tables hold a Resource in a column. The macro specialises a Qt template, so it
// stands at global scope and not in the unnamed namespace below.
Q_DECLARE_METATYPE(MiniHttpServer::Resource)

namespace {

const QString versionPath = QStringLiteral("/version/download/new.txt");
const QString latestText = QStringLiteral("your version is the latest version");
const QString newVersionText = QStringLiteral("Found a new version");
const QString failedText = QStringLiteral("Could not check for a new version");

// Finds the label by its object name, which must exist in the window, as the result is used
// directly.
QString text(const AboutWindow *window, const char *label)
{
    return window->findChild<QLabel *>(QString::fromLatin1(label))->text();
}

QPushButton *updaterButton(const AboutWindow *window)
{
    return window->findChild<QPushButton *>(QStringLiteral("kestrup"));
}

QByteArray contents(const QString &path)
{
    return TestFiles::read(path);
}

// The execute bit is added to the permissions the new file already has, as the script is to be
// started as a program itself. False if either the writing or the change of permissions fails.
bool writeScript(const QString &path, const QByteArray &script)
{
    return TestFiles::write(path, script)
        && QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

class AboutWindowTest final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after every test function and every data row, failed
    // ones included.
    void cleanup();
    void showsTextsAndPlaces();
    void checkResult_data();
    void checkResult();
    void packageBuildOffersNoUpdater_data();
    void packageBuildOffersNoUpdater();
    void escapeCloses();
    void checksOncePerCreation();
    void startsUpdaterFromProgramFolder();
    void warnsWhenUpdaterIsMissing();
    void linksOpenMakerPages_data();
    void linksOpenMakerPages();
    void latestOnStaticSite();

private:
    // The real dependencies except for the given version file, a short time-out and no browser.
    AboutWindow::Dependencies dependencies(const QUrl &versionUrl);

    // Turns null by itself once the window is deleted, which is how the tests tell a closed window
    // from a hidden one.
    QPointer<AboutWindow> m_window;
    // The addresses that the window asked to open, in order, recorded in place of starting a
    // browser.
    QList<QUrl> m_opened;
};

AboutWindow::Dependencies AboutWindowTest::dependencies(const QUrl &versionUrl)
{
    AboutWindow::Dependencies dependencies = AboutWindow::Dependencies::real();
    dependencies.versionUrl = versionUrl;
    // Short enough that the rows with a stalled or absent server reach their failure well within
    // the five seconds that the QTRY macros wait by default.
    dependencies.timeout = 300ms;
    dependencies.openUrl = [this](const QUrl &url) {
        m_opened.append(url);
        return true;
    };
    return dependencies;
}

// While a window lives, open() returns that same one, so a leftover would carry its old result
// into the next test. Waiting for the pointer to turn null makes sure that the deletion is over,
// not merely requested.
void AboutWindowTest::cleanup()
{
    m_opened.clear();
    // Already null where the test itself closed the window, as with Escape.
    if (m_window)
        m_window->close();
    QTRY_VERIFY(!m_window);
}

void AboutWindowTest::showsTextsAndPlaces()
{
    MiniHttpServer server;
    // A response that never completes keeps a version result out of the way while the initial
    // state is compared.
    server.serve(versionPath, { .stall = true });
    m_window = AboutWindow::open(nullptr, dependencies(server.url(versionPath)));

    QCOMPARE(m_window->windowTitle(), QStringLiteral("About Tolvane Download          V 1.0"));
    QCOMPARE(text(m_window, "Label1"), QStringLiteral("Tolvane Download"));
    QCOMPARE(text(m_window, "Label2"), QStringLiteral("Version 1.0"));
    QCOMPARE(text(m_window, "Label3"), QStringLiteral("Home"));
    QCOMPARE(text(m_window, "Labelx"), QStringLiteral("FAQ"));
    QCOMPARE(updaterButton(m_window)->text(), QStringLiteral("Clike here kestrup"));
    // The size is compared without the pixel ratio, so the check also holds on a scaled screen: at
    // ratio 2 a pixmap of 96 by 96 pixels still counts as 48 by 48.
    QCOMPARE(
        m_window->findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().deviceIndependentSize(),
        QSizeF(48, 48));
    // Before the check: no result yet and the updater can be started.
    QCOMPARE(text(m_window, "Label666"), QString());
    QVERIFY(updaterButton(m_window)->isEnabled());

    const auto *result = m_window->findChild<QLabel *>(QStringLiteral("Label666"));
    QVERIFY(result->autoFillBackground());
    QCOMPARE(result->palette().color(QPalette::Window), QColor(192, 231, 228));
    for (const char *link : { "Label3", "Labelx" }) {
        const auto *label = m_window->findChild<QLabel *>(QString::fromLatin1(link));
        QVERIFY(label->font().underline());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label1"))->font().pointSizeF(), 14.25);

    const qreal dpi = Twips::dotsPerInch(m_window);
    // Takes a place in twips, 1440 to the inch, and converts each of the four numbers on its own.
    // At 96 dots per inch a pixel is 15 twips, so the window's 4605 by 2580 become 307 by 172
    // pixels.
    const auto pixels = [dpi](int x, int y, int width, int height) {
        return QRect(Twips::toPixels(x, dpi), Twips::toPixels(y, dpi), Twips::toPixels(width, dpi),
            Twips::toPixels(height, dpi));
    };
    QCOMPARE(m_window->size(), pixels(0, 0, 4605, 2580).size());
    QCOMPARE(updaterButton(m_window)->geometry(), pixels(3360, 1560, 1215, 615));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Label666"))->geometry(),
        pixels(360, 1560, 2895, 375));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Labelx"))->geometry(),
        pixels(1080, 2280, 495, 255));
}

// The rows follow one rule: the updater is withheld only when the site names a version that is not
// newer than 1.0. A newer version or a failed check leaves it offered. Several failing rows carry
// the body v1.0 on purpose, since a window that ignored the status or the time-out would then
// report the latest version and fail the row.
void AboutWindowTest::checkResult_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<bool>("serverUp");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("updaterOffered");

    QTest::newRow("exactly v1.0") << MiniHttpServer::Resource{ .body = "v1.0" } << true
                                  << latestText << false;
    // The line end that an editor leaves in the file must not spoil the comparison.
    QTest::newRow("line end") << MiniHttpServer::Resource{ .body = "v1.0\r\n" } << true
                              << latestText << false;
    QTest::newRow("capital V") << MiniHttpServer::Resource{ .body = "V1.0" } << true << latestText
                               << false;
    // A site that lags behind the program is no reason to update, so 0.9 reads the same as 1.0.
    QTest::newRow("older") << MiniHttpServer::Resource{ .body = "v0.9" } << true << latestText
                           << false;
    // A part missing on one side counts as zero: 1.0 against 1.0.0 is a tie, not a newer version.
    QTest::newRow("same with a zero part")
        << MiniHttpServer::Resource{ .body = "v1.0.0" } << true << latestText << false;
    // a body that names no version is no news of one
    QTest::newRow("empty") << MiniHttpServer::Resource{ .body = "" } << true << failedText << true;
    // Arrives as a successful response, so only the look at the body itself can tell that it is no
    // version.
    QTest::newRow("captive portal") << MiniHttpServer::Resource{ .body
        = "<html><body>Sign in to the hotel network</body></html>" }
                                    << true << failedText << true;
    QTest::newRow("newer") << MiniHttpServer::Resource{ .body = "v1.1" } << true << newVersionText
                           << true;
    // a check that failed says so, and the updater, which asks the site itself, stays offered
    QTest::newRow("404") << MiniHttpServer::Resource{ .body = "v1.0", .status = 404 } << true
                         << failedText << true;
    QTest::newRow("stalled") << MiniHttpServer::Resource{ .body = "v1.0", .stall = true } << true
                             << failedText << true;
    // The resource is left at its defaults because the request goes to a closed port and never
    // meets it.
    QTest::newRow("no server") << MiniHttpServer::Resource{} << false << failedText << true;
}

void AboutWindowTest::checkResult()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(bool, serverUp);
    QFETCH(QString, result);
    QFETCH(bool, updaterOffered);

    MiniHttpServer server;
    server.serve(versionPath, resource);
    // The server object runs in either case; a row without a server just aims the window at
    // another port, where the connection fails.
    const QUrl url = serverUp ? server.url(versionPath)
                              : QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                                         .arg(MiniHttpServer::closedPort())
                                         .arg(versionPath));
    m_window = AboutWindow::open(nullptr, dependencies(url));

    QTRY_COMPARE(text(m_window, "Label666"), result);
    // Read without a further wait, so the window has to switch the button together with the text,
    // not some time later.
    QCOMPARE(updaterButton(m_window)->isEnabled(), updaterOffered);
    QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("packageNote")));
}

// One row for each kind of result. The newer version and the failed check matter most, as they are
// the ones that leave the button enabled in a build with the updater.
void AboutWindowTest::packageBuildOffersNoUpdater_data()
{
    QTest::addColumn<MiniHttpServer::Resource>("resource");
    QTest::addColumn<QString>("result");

    QTest::newRow("newer") << MiniHttpServer::Resource{ .body = "v1.1" } << newVersionText;
    QTest::newRow("exactly v1.0") << MiniHttpServer::Resource{ .body = "v1.0" } << latestText;
    QTest::newRow("404") << MiniHttpServer::Resource{ .status = 404 } << failedText;
}

// A distribution's package is updated by its package manager: the window still checks and
// tells, and says where updates come from, but never starts the updater.
void AboutWindowTest::packageBuildOffersNoUpdater()
{
    QFETCH(MiniHttpServer::Resource, resource);
    QFETCH(QString, result);

    MiniHttpServer server;
    server.serve(versionPath, resource);
    AboutWindow::Dependencies packaged = dependencies(server.url(versionPath));
    packaged.offerUpdater = false;
    m_window = AboutWindow::open(nullptr, packaged);

    // Checked before the result and again after it: the button has to start disabled, and the
    // handling of a result, which decides about the button in other builds, must not enable it.
    QVERIFY(!updaterButton(m_window)->isEnabled());
    QTRY_COMPARE(text(m_window, "Label666"), result);
    QVERIFY(!updaterButton(m_window)->isEnabled());
    const auto *note = m_window->findChild<QLabel *>(QStringLiteral("packageNote"));
    QVERIFY(note);
    QCOMPARE(note->text(), QStringLiteral("Updates come through the package manager"));
    QVERIFY(note->isVisible());
    // wholly inside the window, below the links
    QVERIFY(m_window->rect().contains(note->geometry()));
    // QRect's bottom() is top plus height minus one, the label's last row of pixels, so a note
    // that starts directly below the label passes.
    QVERIFY(note->geometry().top()
        >= m_window->findChild<QLabel *>(QStringLiteral("Label3"))->geometry().bottom());
}

void AboutWindowTest::escapeCloses()
{
    MiniHttpServer server;
    server.serve(versionPath, { .stall = true });
    m_window = AboutWindow::open(nullptr, dependencies(server.url(versionPath)));
    // The key press is sent only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    QTest::keyClick(m_window, Qt::Key_Escape);

    // Escape has to delete the window, not just hide it, or the pointer would stay set.
    QTRY_VERIFY(!m_window);
}

void AboutWindowTest::checksOncePerCreation()
{
    MiniHttpServer server;
    server.serve(versionPath, { .body = "v1.0" });
    const AboutWindow::Dependencies toServer = dependencies(server.url(versionPath));

    m_window = AboutWindow::open(nullptr, toServer);
    // The second call comes before the check has finished and must neither make a window nor start
    // another request, which the count of one below confirms.
    QCOMPARE(AboutWindow::open(nullptr, toServer), m_window.data());
    QTRY_COMPARE(text(m_window, "Label666"), latestText);
    QCOMPARE(server.requestCount(versionPath), 1);

    // Open again after the check: the same window keeps its result and its timer stays off.
    server.serve(versionPath, { .body = "v1.1" });
    // Minimised first, so that the next call also has to bring the existing window back.
    m_window->showMinimized();
    QCOMPARE(AboutWindow::open(nullptr, toServer), m_window.data());
    QVERIFY(!m_window->isMinimized());
    // With the timer off and the text unchanged no second check is pending. A repeated check would
    // now find v1.1 and show the other text.
    QVERIFY(!m_window->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(text(m_window, "Label666"), latestText);

    m_window->close();
    QTRY_VERIFY(!m_window);
    // A window made anew does check again: it finds v1.1, and the server's count rises from one to
    // two.
    m_window = AboutWindow::open(nullptr, toServer);
    QTRY_COMPARE(text(m_window, "Label666"), newVersionText);
    QCOMPARE(server.requestCount(versionPath), 2);
}

// Two scripts of the same name stand in the program folder and in the current folder, and only the
// first may run. Each leaves a different file in the common root, so the test can tell which one
// was started.
void AboutWindowTest::startsUpdaterFromProgramFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Blanks and quotes in the folder catch a command line pieced together for a shell.
    const QString programFolder = root.filePath(QStringLiteral("program folder 'x'"));
    const QString currentFolder = root.filePath(QStringLiteral("current"));
    QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(currentFolder));
    const QString marker = root.filePath(QStringLiteral("started"));
    const QString decoyMarker = root.filePath(QStringLiteral("started from current folder"));
    // The script goes up one level from its own folder, so its file lands at the marker path
    // whatever folder it is started in.
    QVERIFY(writeScript(programFolder + QStringLiteral("/kestrup"),
        "#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/../started\"\n"));
    QVERIFY(writeScript(currentFolder + QStringLiteral("/kestrup"),
        "#!/bin/sh\ntouch \"$(dirname \"$0\")/../started from current folder\"\n"));

    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(currentFolder));
    // The closed port keeps the check from finding a version, so the button stays enabled for the
    // click.
    AboutWindow::Dependencies withProgram = dependencies(
        QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(MiniHttpServer::closedPort())));
    withProgram.programFolder = programFolder;
    m_window = AboutWindow::open(nullptr, withProgram);
    QTest::mouseClick(updaterButton(m_window), Qt::LeftButton);
    // Put back before the next check that could end the test early; otherwise later tests would
    // run in a temporary folder that is deleted with this one.
    QDir::setCurrent(previousFolder);

    // The script reports how many arguments it was given.
    QTRY_COMPARE(contents(marker), QByteArray("0\n"));
    // Means something only after the wait above: by then the click has had its effect, and a start
    // by bare name would have left this file instead.
    QVERIFY(!QFile::exists(decoyMarker));
    QVERIFY(!m_window->findChild<QMessageBox *>());
}

void AboutWindowTest::warnsWhenUpdaterIsMissing()
{
    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    AboutWindow::Dependencies withoutUpdater = dependencies(
        QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(MiniHttpServer::closedPort())));
    withoutUpdater.programFolder = emptyFolder.path();
    m_window = AboutWindow::open(nullptr, withoutUpdater);

    QTest::mouseClick(updaterButton(m_window), Qt::LeftButton);

    // Looked up right after the click, so the warning must be made during it, and the click must
    // return while the box is still open.
    auto *box = m_window->findChild<QMessageBox *>();
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    // The message has to name the full path that was tried, so that the user sees where the
    // updater was expected.
    QVERIFY2(box->text().contains(emptyFolder.filePath(QStringLiteral("kestrup"))),
        qPrintable(box->text()));
    // Modeless about window, window-modal warning: the main program's windows go on.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
}

void AboutWindowTest::linksOpenMakerPages_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("path");

    QTest::newRow("Home") << QStringLiteral("Label3")
                          << QStringLiteral("/tolvanedownload/index.html");
    QTest::newRow("FAQ") << QStringLiteral("Labelx") << QStringLiteral("/tolvanedownload/faq.html");
}

void AboutWindowTest::linksOpenMakerPages()
{
    QFETCH(QString, label);
    QFETCH(QString, path);

    MiniHttpServer server;
    server.serve(versionPath, { .stall = true });
    m_window = AboutWindow::open(nullptr, dependencies(server.url(versionPath)));

    QTest::mouseClick(m_window->findChild<QLabel *>(label), Qt::LeftButton);

    // Comparing the whole list also catches a link that opens twice or opens something else
    // besides.
    QCOMPARE(m_opened, QList<QUrl>{ QUrl(MakerSite::address() + path) });
}

// Checks against a site served from outside the test, whose version file must name 1.0 or older
// for the test to pass. The address is given without a slash at its end, as the version path
// begins with one.
void AboutWindowTest::latestOnStaticSite()
{
    const QString site = qEnvironmentVariable("TOLVANE_STATIC_SITE");
    if (site.isEmpty())
        QSKIP("TOLVANE_STATIC_SITE is not set: start scripts/serve-site.sh and set it to the "
              "site's address, such as http://127.0.0.1:18080");
    AboutWindow::Dependencies toSite = dependencies(QUrl(site + versionPath));
    toSite.timeout = 10s;
    m_window = AboutWindow::open(nullptr, toSite);

    // Waits longer than the window's own ten seconds, so a site that does not answer shows up as
    // the failure text in the comparison and not as a wait cut short.
    QTRY_COMPARE_WITH_TIMEOUT(text(m_window, "Label666"), latestText, 15000);
    QVERIFY(!updaterButton(m_window)->isEnabled());
}

// Makes the QApplication that widgets need before the tests run.
QTEST_MAIN(AboutWindowTest)
#include "tst_aboutwindow.moc"
