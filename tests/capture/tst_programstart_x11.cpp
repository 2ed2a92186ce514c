/*
 * Runs copies of tolvane-download and kestrup as real processes and judges them from outside: by
 * exit code, standard output and error, files left in the folder, and the active X window. A fresh
 * temporary folder is made before each data row, the copies are started from it, and both process
 * members are killed afterwards, so rows do not affect each other. Two tests are table driven and
 * expect the program to end by itself. The last one keeps a first copy running while a second
 * starts from the same folder.
 */
#include "RealDisplay.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString xdotool(const QStringList &arguments)
{
    return RealDisplay::run(QStringLiteral("xdotool"), arguments);
}

} // namespace

// How the real programs start from a shell on a real X display: what their command line
// answers, what they say without a display, and that a second tolvane-download hands over to
// the running one.
class tst_ProgramStartX11 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandLineIsAnsweredWithoutAWindow_data();
    void commandLineIsAnsweredWithoutAWindow();
    void withoutADisplayOneLineAndExitOne_data();
    void withoutADisplayOneLineAndExitOne();
    void secondStartShowsTheRunningOneAndEnds();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_program;
    QProcess m_other;
};

void tst_ProgramStartX11::initTestCase()
{
    // QSKIP in initTestCase skips the whole class, so without the display no row runs and none
    // fails.
    if (RealDisplay::name().isEmpty())
        QSKIP("needs the X display that the test command starts (TOLVANE_XVFB_DISPLAY)");
}

void tst_ProgramStartX11::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_ProgramStartX11::cleanup()
{
    // Runs after a failed check too, so a program that did not end is not left on the display. The
    // members are reused by the next row, and QProcess refuses to start while its process still
    // runs.
    for (QProcess *process : { &m_program, &m_other }) {
        process->kill();
        process->waitForFinished();
    }
}

void tst_ProgramStartX11::commandLineIsAnsweredWithoutAWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");

    for (const QString &program :
        { QStringLiteral("tolvane-download"), QStringLiteral("kestrup") }) {
        const QByteArray name = program.toUtf8();
        QTest::addRow("%s --help", name.constData())
            << program << QStringLiteral("--help") << 0 << "Usage: " + name + " [options]\n"
            << QByteArray();
        QTest::addRow("%s --version", name.constData())
            << program << QStringLiteral("--version") << 0 << name + " 1.0\n"
            << QByteArray();
        QTest::addRow("%s --bogus", name.constData())
            << program << QStringLiteral("--bogus") << 1 << QByteArray()
            << name + ": Unknown option 'bogus'.\n";
    }
}

// Answered on the terminal at once; no window opens, and no set.ini is written.
void tst_ProgramStartX11::commandLineIsAnsweredWithoutAWindow()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);

    QVERIFY(RealDisplay::startCopy(m_program, m_dir->path(), program, { argument }));
    // A program that opened a window instead of answering would keep running and fail here after
    // 15 seconds.
    QVERIFY(m_program.waitForFinished(15000));
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), exitCode);
    const QByteArray printed = m_program.readAllStandardOutput();
    // Only the beginning is compared, because the help goes on after its usage line; standard
    // error below must match whole.
    QVERIFY2(printed.startsWith(output), printed.constData());
    if (argument == u"--help")
        QVERIFY(printed.contains("--version"));
    QCOMPARE(m_program.readAllStandardError(), error);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("set.ini"))));
}

void tst_ProgramStartX11::withoutADisplayOneLineAndExitOne_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QByteArray>("error");

    for (const QString &program :
        { QStringLiteral("tolvane-download"), QStringLiteral("kestrup") }) {
        const QByteArray name = program.toUtf8();
        // The empty display tells the test body to leave DISPLAY unset instead of setting it to an
        // empty value.
        QTest::addRow("%s, no DISPLAY", name.constData())
            << program << QString() << name + ": no display: DISPLAY is not set\n";
        QTest::addRow("%s, a display that is not there", name.constData())
            << program << QStringLiteral(":4321") << name + ": cannot open display :4321\n";
    }
}

// From a console, over ssh without X forwarding or from a cron job: a line that says why, not
// Qt's abort.
void tst_ProgramStartX11::withoutADisplayOneLineAndExitOne()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QByteArray, error);

    const QString copy = RealDisplay::copyOf(m_dir->path(), program);
    QVERIFY(!copy.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // WAYLAND_DISPLAY and QT_QPA_PLATFORM go as well, since either could lead Qt to a platform
    // other than X and hide the missing display.
    for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(variable));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(m_dir->path());
    m_program.start(copy, {});
    QVERIFY(m_program.waitForFinished(15000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 1);
    // Compared whole, so one further line from Qt would fail the row.
    QCOMPARE(m_program.readAllStandardError(), error);
}

// One program per user and display: the second start brings the first forward and ends,
// leaving one window that alone writes set.ini.
void tst_ProgramStartX11::secondStartShowsTheRunningOneAndEnds()
{
    QVERIFY(RealDisplay::startProgramCopy(
        m_program, m_dir->path(), "[Form]\r\nLeft= 3000\r\nTop= 4500\r\n"));
    const QString window = RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
    QVERIFY(!window.isEmpty());
    // another program's window is the active one when the second start comes
    QProcess cover;
    // This local process is not covered by cleanup(); if a check fails early, the QProcess
    // destructor kills it.
    cover.setProcessEnvironment(RealDisplay::environment());
    cover.start(QStringLiteral("xmessage"),
        { QStringLiteral("-geometry"), QStringLiteral("300x200+600+500"),
            QStringLiteral("cover") });
    QVERIFY(cover.waitForStarted());
    // Polled, because the window appears some time after the process has started. Only the first
    // line of the search result is used, one window id; an empty result means try again.
    const auto coverIsActive = [&] {
        const QString shown = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--class"), QStringLiteral("^Xmessage$") })
                                  .section(u'\n', 0, 0);
        return !shown.isEmpty() && RealDisplay::isActiveElseActivate(shown);
    };
    // Without this wait the first program's window might be active already, and the check at the
    // end would pass with no handover.
    QVERIFY(QTest::qWaitFor(coverIsActive, 10000));

    QVERIFY(RealDisplay::startCopy(m_other, m_dir->path(), QStringLiteral("tolvane-download")));
    QVERIFY(m_other.waitForFinished(15000));
    QCOMPARE(m_other.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_other.exitCode(), 0);
    // Focus changes asynchronously under X, so the second program may have ended before the window
    // is active.
    QVERIFY2(QTest::qWaitFor([&] { return RealDisplay::activeWindow() == window; }, 10000),
        qPrintable(QStringLiteral("the window %1 never came forward; active: %2")
                       .arg(window, RealDisplay::activeWindow())));
    QCOMPARE(m_program.state(), QProcess::Running);
    cover.kill();
    cover.waitForFinished();
}

// The test itself needs no GUI application; one would abort without a display before initTestCase
// could skip.
QTEST_GUILESS_MAIN(tst_ProgramStartX11)
#include "tst_programstart_x11.moc"
