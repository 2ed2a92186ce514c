#include "RealDisplay.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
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
    void storedPlaceRoundTripsAtAnyScale_data();
    void storedPlaceRoundTripsAtAnyScale();
    void placeOffEveryScreenMovesOntoTheNearestScreen_data();
    void placeOffEveryScreenMovesOntoTheNearestScreen();
    void windowManagerCloseAsksAsExitDoes();
    void browseNeverEndsTheProgramAndStartsAtTheFolderSet();
    void menuKeysOpenTheMenu_data();
    void menuKeysOpenTheMenu();
    void escapeClosesTheSettingsAndAboutWindows_data();
    void escapeClosesTheSettingsAndAboutWindows();

private:
    // Starts the program with that set.ini, on a screen scaled by that factor, and returns its
    // 41 × 41 window once it shows and runs.
    QString startProgram(const QByteArray &iniContent, qreal scale = 1);
    static int stackIndex(const QString &window);
    // Right click on the handle of the window at that place, "exit", then Yes. Away from the
    // screen's edges the menu must open as far right of and below the window's corner as the
    // click lay in the handle.
    void exitThroughTheMenu(const QString &window, qreal scale = 1, bool checkMenuPlace = false);
    // Right click on the handle, then the keys that choose an item of the menu.
    void chooseFromMenu(const QString &window, const QStringList &keys, qreal scale = 1,
        bool checkMenuPlace = false);
    // The program's window of that size, other than those it showed before, once it shows.
    QString newWindow(const QStringList &before, const QSize &size) const;
    // The program's one window other than those before, once it shows and is made the active
    // window; empty until then.
    QString activeNewWindow(const QStringList &before) const;
    // Clicks at a place within a window, in its own pixels.
    static void clickIn(const QString &window, const QPoint &place);
    // Waits for the program's question box, makes it the active window and presses the key until
    // the box is gone.
    void answerQuestion(const QString &window, const QString &key);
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

QString tst_FloatingWindowX11::startProgram(const QByteArray &iniContent, qreal scale)
{
    // the program takes its environment from this process's
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    const auto unscaled = qScopeGuard([] { qunsetenv("QT_SCALE_FACTOR"); });
    QFile::remove(m_dir->filePath(QStringLiteral("tolvane-download")));
    if (!RealDisplay::startProgramCopy(m_program, m_dir->path(), iniContent))
        return {};
    const int side = qRound(41 * scale);
    const QString window = RealDisplay::findWindow(m_program.processId(), QSize(side, side));
    // Opacity 250 at start-up, 255 from the first tick of Timer2: from then on the program answers.
    // On a busy machine a click or a close sent in the very moment of mapping can go unanswered.
    const auto opaque = [&] {
        return RealDisplay::run(QStringLiteral("xprop"),
            { QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_OPACITY") })
            .contains(QStringLiteral("4294967295"));
    };
    if (window.isEmpty() || !QTest::qWaitFor(opaque, 10000)) {
        qWarning("the program showed no window, or it never became fully opaque: '%s'",
            qPrintable(window));
        return {};
    }
    return window;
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
void tst_FloatingWindowX11::exitThroughTheMenu(
    const QString &window, qreal scale, bool checkMenuPlace)
{
    chooseFromMenu(
        window, { QStringLiteral("Up"), QStringLiteral("Return") }, scale, checkMenuPlace);
    answerQuestion(window, QStringLiteral("Return"));
}

void tst_FloatingWindowX11::chooseFromMenu(
    const QString &window, const QStringList &keys, qreal scale, bool checkMenuPlace)
{
    const QStringList before = programWindows();
    const QPoint corner = RealDisplay::windowGeometry(window).topLeft();
    // the handle spans 33 to 39 of the window's 41 pixels; the click lies 3, 3 into it
    const QPoint handle = corner + QPoint(36, 3) * scale;
    xdotool({ QStringLiteral("mousemove"), QString::number(handle.x()), QString::number(handle.y()),
        QStringLiteral("click"), QStringLiteral("3") });
    QStringList opened;
    const auto noMenu = [&] {
        return QStringLiteral("no menu after a right click at %1, %2 on the window %3, now at %4, "
                              "%5; the pointer: %6")
            .arg(handle.x())
            .arg(handle.y())
            .arg(window)
            .arg(RealDisplay::windowGeometry(window).x())
            .arg(RealDisplay::windowGeometry(window).y())
            .arg(xdotool({ QStringLiteral("getmouselocation"), QStringLiteral("--shell") })
                     .simplified());
    };
    const bool menuShown = QTest::qWaitFor(
        [&] { return (opened = programWindows()).size() > before.size(); }, 10000);
    QVERIFY2(menuShown, qPrintable(noMenu()));
    for (const QString &menu : opened) {
        if (checkMenuPlace && !before.contains(menu))
            QCOMPARE(RealDisplay::windowGeometry(menu).topLeft(), corner + QPoint(3, 3) * scale);
    }
    xdotool(QStringList{ QStringLiteral("key") } + keys);
}

QString tst_FloatingWindowX11::newWindow(const QStringList &before, const QSize &size) const
{
    QString found;
    const auto shows = [&] {
        for (const QString &candidate : programWindows()) {
            if (!before.contains(candidate)
                && RealDisplay::windowGeometry(candidate).size() == size)
                found = candidate;
        }
        return !found.isEmpty();
    };
    if (!QTest::qWaitFor(shows, 15000))
        return {};
    return found;
}

QString tst_FloatingWindowX11::activeNewWindow(const QStringList &before) const
{
    QStringList opened = programWindows();
    for (const QString &shown : before)
        opened.removeAll(shown);
    if (opened.size() != 1 || !RealDisplay::isActiveElseActivate(opened.constFirst()))
        return {};
    return opened.constFirst();
}

void tst_FloatingWindowX11::clickIn(const QString &window, const QPoint &place)
{
    const QPoint at = RealDisplay::windowGeometry(window).topLeft() + place;
    xdotool({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

void tst_FloatingWindowX11::answerQuestion(const QString &window, const QString &key)
{
    // The question is the program's one window beside the floating window: on a busy machine
    // the menu that asked it may still show for a while, and is no question.
    QVERIFY2(QTest::qWaitFor([&] { return !activeNewWindow({ window }).isEmpty(); }, 20000),
        qPrintable(QStringLiteral("no question became the active window (%1); the program's "
                                  "windows: %2")
                       .arg(RealDisplay::activeWindow(), programWindows().join(u' '))));
    QVERIFY2(RealDisplay::pressKeysUntil({ key }, [this] { return programWindows().size() <= 1; }),
        "the question stayed open");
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

void tst_FloatingWindowX11::storedPlaceRoundTripsAtAnyScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
    QTest::newRow("scale 1.5") << 1.5;
}

// Twips are 1/1440 of a logical inch at any scale: three starts, each ended by "exit" without a
// move, keep the place.
void tst_FloatingWindowX11::storedPlaceRoundTripsAtAnyScale()
{
    QFETCH(qreal, scale);
    const QByteArray place = "[Form]\r\nTop= 3000\r\nLeft= 1500\r\n";
    QByteArray ini = place;
    for (int start = 1; start <= 3; ++start) {
        const QString window = startProgram(ini, scale);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(RealDisplay::windowGeometry(window).topLeft(),
            (QPointF(100, 200) * scale).toPoint(), 5000);
        exitThroughTheMenu(window, scale, true);
        QVERIFY(m_program.waitForFinished(15000));
        ini = storedIni();
        QVERIFY2(ini.startsWith(place), ini.constData());
    }
}

void tst_FloatingWindowX11::placeOffEveryScreenMovesOntoTheNearestScreen_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("top");
    QTest::addColumn<QPoint>("shownAt");
    QTest::addColumn<QByteArray>("stored");

    // the screen is 1280 × 1024 pixels; the window 41 × 41 logical pixels
    const QByteArray huge("99999999999999999999");
    QTest::newRow("huge") << 1.0 << huge << huge << QPoint(1239, 983)
                          << QByteArray("Left= 18585\r\nTop= 14745\r\n");
    QTest::newRow("huge negative")
        << 1.0 << '-' + huge << '-' + huge << QPoint(0, 0) << QByteArray("Left= 0\r\nTop= 0\r\n");
    QTest::newRow("handle off the right edge")
        << 1.0 << QByteArray("18900") << QByteArray("3000") << QPoint(1239, 200)
        << QByteArray("Left= 18585\r\nTop= 3000\r\n");
    QTest::newRow("partly above the top")
        << 1.0 << QByteArray("1500") << QByteArray("-150") << QPoint(100, 0)
        << QByteArray("Left= 1500\r\nTop= 0\r\n");
    QTest::newRow("touching the corner, used exactly")
        << 1.0 << QByteArray("18585") << QByteArray("14745") << QPoint(1239, 983)
        << QByteArray("Left= 18585\r\nTop= 14745\r\n");
    // 640 × 512 logical pixels
    QTest::newRow("huge, scale 2")
        << 2.0 << huge << huge << QPoint(1198, 942) << QByteArray("Left= 8985\r\nTop= 7065\r\n");
}

// The handle, and with it the menu and "exit", stay within reach whatever set.ini holds.
void tst_FloatingWindowX11::placeOffEveryScreenMovesOntoTheNearestScreen()
{
    QFETCH(qreal, scale);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, top);
    QFETCH(QPoint, shownAt);
    QFETCH(QByteArray, stored);

    const QString window
        = startProgram("[Form]\r\nLeft=" + left + "\r\nTop=" + top + "\r\n", scale);
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(RealDisplay::windowGeometry(window).topLeft(), shownAt, 5000);
    exitThroughTheMenu(window, scale);
    QVERIFY(m_program.waitForFinished(15000));
    const QByteArray ini = storedIni();
    QVERIFY2(ini.startsWith("[Form]\r\n" + stored), ini.constData());
}

// A close from the window manager asks "Really quit?": No keeps the window, Yes stores the
// settings and ends the program.
void tst_FloatingWindowX11::windowManagerCloseAsksAsExitDoes()
{
    const QString window = startProgram("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n");
    QVERIFY(!window.isEmpty());
    // Alt+F4 makes the window manager send the focused window WM_DELETE_WINDOW
    const auto requestClose = [&] {
        xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), window });
        xdotool({ QStringLiteral("key"), QStringLiteral("alt+F4") });
    };

    requestClose();
    answerQuestion(window, QStringLiteral("Escape"));
    QCOMPARE(programWindows(), QStringList{ window });
    QVERIFY(!m_program.waitForFinished(500));
    QCOMPARE(storedIni(), QByteArray("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n"));

    requestClose();
    answerQuestion(window, QStringLiteral("Return"));
    QVERIFY(m_program.waitForFinished(15000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    const QByteArray ini = storedIni();
    QVERIFY2(ini.startsWith("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n[Settings]"), ini.constData());
}

namespace {

// the settings dialog and the about window, 4800 × 3465 and 4605 × 2580 twips
const QSize settingsSize(320, 231);
const QSize aboutSize(307, 172);
// "settings" is the third item from the top, "About Tolvane" the second from the bottom
const QStringList toSettings = { QStringLiteral("Down"), QStringLiteral("Down"),
    QStringLiteral("Down"), QStringLiteral("Return") };
const QStringList toAbout
    = { QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return") };

} // namespace

// The folder picker is the program's last ordinary window when it closes; that must not end the
// program. It opens at the folder already set, so a folder within it is one name away.
void tst_FloatingWindowX11::browseNeverEndsTheProgramAndStartsAtTheFolderSet()
{
    const QString texts = m_dir->filePath(QStringLiteral("texts"));
    QVERIFY(QDir().mkpath(texts + QStringLiteral("/inner")));
    const QString window = startProgram("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n[Settings]\r\n"
                                        "capType=2\r\ntext1="
        + texts.toUtf8() + "\r\n");
    QVERIFY(!window.isEmpty());
    QStringList before = programWindows();
    chooseFromMenu(window, toSettings);
    const QString settings = newWindow(before, settingsSize);
    QVERIFY(!settings.isEmpty());

    // "Browse" beside the text folder, then Escape in the picker
    before = programWindows();
    // keys sent before the picker has the focus reach the settings dialog
    const auto pickerIsActive = [&] { return !activeNewWindow(before).isEmpty(); };
    clickIn(settings, QPoint(249, 59));
    QVERIFY(QTest::qWaitFor(pickerIsActive, 15000));
    const auto closePickerWith = [&](const QStringList &keys) {
        return RealDisplay::pressKeysUntil(
            keys, [&] { return programWindows().size() <= before.size(); });
    };
    QVERIFY(closePickerWith({ QStringLiteral("Escape") }));
    QVERIFY(!m_program.waitForFinished(2000));
    QCOMPARE(programWindows().size(), before.size());

    // a name typed in the picker is found in the folder already set, not in the current one
    clickIn(settings, QPoint(249, 59));
    QVERIFY(QTest::qWaitFor(pickerIsActive, 15000));
    xdotool({ QStringLiteral("type"), QStringLiteral("inner") });
    QVERIFY(closePickerWith({ QStringLiteral("Return") }));
    QVERIFY(!m_program.waitForFinished(2000));
    clickIn(settings, QPoint(192, 217)); // "OK"
    const QByteArray chosen = "text1=" + QFile::encodeName(texts) + "/inner\r\n";
    QVERIFY2(QTest::qWaitFor([&] { return storedIni().contains(chosen); }, 10000),
        storedIni().constData());
    QCOMPARE(m_program.state(), QProcess::Running);
}

void tst_FloatingWindowX11::menuKeysOpenTheMenu_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("menu key") << QStringLiteral("Menu");
    QTest::newRow("Shift+F10") << QStringLiteral("shift+F10");
}

// Without a mouse the menu, and with it "exit", is reached from the focused window.
void tst_FloatingWindowX11::menuKeysOpenTheMenu()
{
    QFETCH(QString, key);

    const QString window = startProgram("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n");
    QVERIFY(!window.isEmpty());
    xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), window });
    const QStringList before = programWindows();
    xdotool({ QStringLiteral("key"), key });
    QString menu;
    const auto menuShows = [&] {
        for (const QString &candidate : programWindows()) {
            if (!before.contains(candidate))
                menu = candidate;
        }
        return !menu.isEmpty();
    };
    QVERIFY(QTest::qWaitFor(menuShows, 10000));
    // where a right click in the middle of the handle opens it
    QCOMPARE(RealDisplay::windowGeometry(menu).topLeft(), QPoint(203, 303));

    xdotool({ QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return") });
    answerQuestion(window, QStringLiteral("Return"));
    QVERIFY(m_program.waitForFinished(15000));
}

void tst_FloatingWindowX11::escapeClosesTheSettingsAndAboutWindows_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QSize>("size");

    QTest::newRow("settings") << toSettings << settingsSize;
    QTest::newRow("about") << toAbout << aboutSize;
}

void tst_FloatingWindowX11::escapeClosesTheSettingsAndAboutWindows()
{
    QFETCH(QStringList, keys);
    QFETCH(QSize, size);

    const QString window = startProgram("[Form]\r\nLeft= 3000\r\nTop= 4500\r\n");
    QVERIFY(!window.isEmpty());
    const QStringList before = programWindows();
    chooseFromMenu(window, keys);
    const QString opened = newWindow(before, size);
    QVERIFY(!opened.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return RealDisplay::isActiveElseActivate(opened); }, 10000));

    QVERIFY(RealDisplay::pressKeysUntil(
        { QStringLiteral("Escape") }, [&] { return !programWindows().contains(opened); }));
    QCOMPARE(programWindows(), QStringList{ window });
    QCOMPARE(m_program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_FloatingWindowX11)
#include "tst_floatingwindow_x11.moc"
