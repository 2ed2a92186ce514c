#include "RealDisplay.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString xdotool(const QStringList &arguments)
{
    return RealDisplay::run(QStringLiteral("xdotool"), arguments);
}

} // namespace

// The real program on a real X display with a window manager: its window, its stacking, its
// handle and the exit sequence, driven with the pointer and the keyboard.
class tst_FloatingWindowX11 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void floatsAboveOtherWindowsAndStoresItsNewPlaceOnExit();
    void firstRunStoresThePlaceTheWindowSystemGaveIt();

private:
    QString startProgram(const QByteArray &iniContent);
    static int stackIndex(const QString &window);
    // Right click on the handle of the window at that place, "exit", then Yes.
    void exitThroughTheMenu(const QString &window);
    QStringList programWindows() const;
    QByteArray storedIni() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_program;
    QProcess m_cover;
};

void tst_FloatingWindowX11::initTestCase()
{
    if (RealDisplay::name().isEmpty())
        QSKIP("needs the X display that the test command starts (TOLVANE_XVFB_DISPLAY)");
}

void tst_FloatingWindowX11::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_FloatingWindowX11::cleanup()
{
    for (QProcess *process : { &m_program, &m_cover }) {
        process->kill();
        process->waitForFinished();
    }
}

// Starts the program with that set.ini and returns its 41 × 41 window once it shows.
QString tst_FloatingWindowX11::startProgram(const QByteArray &iniContent)
{
    if (!RealDisplay::startProgramCopy(m_program, m_dir->path(), iniContent))
        return {};
    return RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
}

int tst_FloatingWindowX11::stackIndex(const QString &window)
{
    const QString stacking = RealDisplay::run(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    return int(stacking.indexOf(QStringLiteral("0x") + QString::number(window.toULongLong(), 16)));
}

QStringList tst_FloatingWindowX11::programWindows() const
{
    return xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--pid"), QString::number(m_program.processId()) })
        .split(u'\n', Qt::SkipEmptyParts);
}

// Right click on the handle, "exit" (the last item), then Yes, the default answer to
// "Really quit?"; each step waits until the program shows what the next one needs.
void tst_FloatingWindowX11::exitThroughTheMenu(const QString &window)
{
    const QStringList before = programWindows();
    const QPoint handle = RealDisplay::windowGeometry(window).topLeft() + QPoint(36, 3);
    xdotool({ QStringLiteral("mousemove"), QString::number(handle.x()), QString::number(handle.y()),
        QStringLiteral("click"), QStringLiteral("3") });
    QTRY_VERIFY_WITH_TIMEOUT(programWindows().size() > before.size(), 10000);

    xdotool({ QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return") });
    const auto questionIsActive = [&] {
        const QString active = xdotool({ QStringLiteral("getactivewindow") }).trimmed();
        return !active.isEmpty() && active != window && programWindows().contains(active);
    };
    QTRY_VERIFY_WITH_TIMEOUT(questionIsActive(), 10000);
    xdotool({ QStringLiteral("key"), QStringLiteral("Return") });
}

QByteArray tst_FloatingWindowX11::storedIni() const
{
    return TestFiles::read(m_dir->filePath(QStringLiteral("set.ini")));
}

void tst_FloatingWindowX11::floatsAboveOtherWindowsAndStoresItsNewPlaceOnExit()
{
    const QString window
        = startProgram("; the user's own line\r\n[Form]\r\nLeft= 3000\r\nTop= 4500\r\n");
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(RealDisplay::windowGeometry(window), QRect(200, 300, 41, 41), 5000);
    QVERIFY(RealDisplay::run(
        QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE") })
                .contains(QStringLiteral("_NET_WM_STATE_ABOVE")));
    // opacity 250 at start-up, 255 from the first tick of Timer2
    QTRY_VERIFY_WITH_TIMEOUT(
        RealDisplay::run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_OPACITY") })
            .contains(QStringLiteral("4294967295")),
        5000);

    // an ordinary window over it, brought to the front, stays below it
    m_cover.setProcessEnvironment(RealDisplay::environment());
    m_cover.start(QStringLiteral("xmessage"),
        { QStringLiteral("-geometry"), QStringLiteral("400x400+100+200"),
            QStringLiteral("cover") });
    QVERIFY(m_cover.waitForStarted());
    QString cover;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(cover = xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--class"), QStringLiteral("^Xmessage$") })
                      .section(u'\n', 0, 0))
             .isEmpty(),
        10000);
    xdotool({ QStringLiteral("windowactivate"), cover });
    QTRY_VERIFY_WITH_TIMEOUT(stackIndex(cover) >= 0, 5000);
    QVERIFY(stackIndex(window) > stackIndex(cover));

    // drag the handle (top right corner) with the left button
    xdotool({ QStringLiteral("mousemove"), QStringLiteral("236"), QStringLiteral("303"),
        QStringLiteral("mousedown"), QStringLiteral("1") });
    for (int step = 1; step <= 10; ++step)
        xdotool({ QStringLiteral("mousemove"), QString::number(236 + 20 * step),
            QString::number(303 + 10 * step) });
    xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
    QTRY_COMPARE_WITH_TIMEOUT(
        RealDisplay::windowGeometry(window).topLeft(), QPoint(400, 400), 5000);

    exitThroughTheMenu(window);
    QVERIFY(m_program.waitForFinished(15000));
    const QByteArray stored = storedIni();
    QVERIFY2(stored.startsWith("; the user's own line\r\n[Form]\r\nLeft= 6000\r\nTop= 6000\r\n"),
        stored.constData());
}

void tst_FloatingWindowX11::firstRunStoresThePlaceTheWindowSystemGaveIt()
{
    const QString window = startProgram({});
    QVERIFY(!window.isEmpty());
    QTest::qWait(1500);
    const QPoint place = RealDisplay::windowGeometry(window).topLeft();

    exitThroughTheMenu(window);
    QVERIFY(m_program.waitForFinished(15000));
    const QByteArray expected = "[Form]\r\nTop= " + QByteArray::number(place.y() * 15)
        + "\r\nLeft= " + QByteArray::number(place.x() * 15) + "\r\n";
    const QByteArray stored = storedIni();
    QVERIFY2(stored.startsWith(expected), stored.constData());
}

QTEST_GUILESS_MAIN(tst_FloatingWindowX11)
#include "tst_floatingwindow_x11.moc"
