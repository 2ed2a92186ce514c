/*
 * Checks when Qt is steered to its xcb platform. platformFor() is tested as a rule on three given
 * values, where an empty result means that the choice is left alone. preferXWayland() is tested
 * through the process environment that it reads and writes. No application object is created, as
 * Qt reads QT_QPA_PLATFORM when a GUI application starts.
 */
#include "shared/PlatformChoice.h"

#include <QTest>

class tst_PlatformChoice final : public QObject
{
    Q_OBJECT

private slots:
    void xcbOnlyUnderXWaylandWithoutAChoice_data();
    void xcbOnlyUnderXWaylandWithoutAChoice();
    void theEnvironmentIsChangedOnlyWhenTheRuleSaysSo();
};

void tst_PlatformChoice::xcbOnlyUnderXWaylandWithoutAChoice_data()
{
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("expected");

    // The one row that yields xcb: both displays are set and no platform is chosen. Each later row
    // breaks at least one of these conditions.
    QTest::newRow("Wayland with XWayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland")
        << QByteArray("wayland-0") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("X11 session") << QByteArray() << QByteArray(":0") << QByteArray()
                                 << QByteArray();
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("user chose Wayland")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray();
    QTest::newRow("user chose offscreen")
        << QByteArray("wayland-1") << QByteArray(":1") << QByteArray("offscreen") << QByteArray();
}

void tst_PlatformChoice::xcbOnlyUnderXWaylandWithoutAChoice()
{
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, expected);
    QCOMPARE(PlatformChoice::platformFor(waylandDisplay, display, qpaPlatform), expected);
}

void tst_PlatformChoice::theEnvironmentIsChangedOnlyWhenTheRuleSaysSo()
{
    // The variables belong to the whole process, so each step below builds on what the step before
    // left set.
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    qunsetenv("QT_QPA_PLATFORM");
    PlatformChoice::preferXWayland();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));

    // A platform already chosen wins, although both displays are still set.
    qputenv("QT_QPA_PLATFORM", "wayland");
    PlatformChoice::preferXWayland();
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));

    // WAYLAND_DISPLAY remains set, so the missing DISPLAY alone has to prevent the change. The
    // variable must stay unset; an empty value would fail the check.
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    PlatformChoice::preferXWayland();
    QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

QTEST_APPLESS_MAIN(tst_PlatformChoice)
#include "tst_platformchoice.moc"
