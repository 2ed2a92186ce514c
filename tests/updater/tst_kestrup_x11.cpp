/*
 * Runs the kestrup program on a real X display, finds its window by process and size, makes it
 * active and presses Escape until the process ends. The end must be a normal exit with code 0;
 * without a display the test is skipped.
 */
#include "RealDisplay.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real updater on a real X display, driven with the keyboard.
class tst_KestrupX11 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void escapeClosesAsTheExitPictureDoes();
};

void tst_KestrupX11::initTestCase()
{
    if (RealDisplay::name().isEmpty())
        QSKIP("needs the X display that the test command starts (TOLVANE_XVFB_DISPLAY)");
}

void tst_KestrupX11::escapeClosesAsTheExitPictureDoes()
{
    QTemporaryDir folder;
    QProcess kestrup;
    QVERIFY(RealDisplay::startCopy(kestrup, folder.path(), QStringLiteral("kestrup")));
    // 5700 × 1530 twips
    const QString window = RealDisplay::findWindow(kestrup.processId(), QSize(380, 102));
    QVERIFY(!window.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return RealDisplay::isActiveElseActivate(window); }, 10000));

    const bool ended = RealDisplay::pressKeysUntil(
        { QStringLiteral("Escape") }, [&] { return kestrup.state() == QProcess::NotRunning; });
    // QVERIFY leaves the function as soon as it fails, so a program that ignored Escape is stopped
    // and reaped before the result is checked.
    if (!ended) {
        kestrup.kill();
        kestrup.waitForFinished();
    }
    QVERIFY(ended);
    QCOMPARE(kestrup.exitStatus(), QProcess::NormalExit);
    QCOMPARE(kestrup.exitCode(), 0);
}

QTEST_GUILESS_MAIN(tst_KestrupX11)
#include "tst_kestrup_x11.moc"
