/*
 * Checks setTopAndOpacity() on widgets: it limits an opacity to 0..255 and applies it, and it
 * switches stay-on-top and click-through. Where the native window matters, the widget is shown and
 * exposed first, because changing flags through QWidget::setWindowFlags() would hide a shown
 * window. The native window is followed through its handle, its id and a spy on visibleChanged,
 * which also catches a window that was hidden and then shown again.
 */
#include "shared/TopAndOpacity.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

class tst_TopAndOpacity final : public QObject
{
    Q_OBJECT

private slots:
    void clampsAndWritesTheOpacityBack_data();
    void clampsAndWritesTheOpacityBack();
    void setsStackingAndClickThrough();
    void repeatedCallsLeaveTheNativeWindowAlone();
    void changesKeepTheShownNativeWindow();
};

void tst_TopAndOpacity::clampsAndWritesTheOpacityBack_data()
{
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("expected");

    QTest::newRow("above") << 300 << 255;
    QTest::newRow("below") << -5 << 0;
    QTest::newRow("inside") << 250 << 250;
}

void tst_TopAndOpacity::clampsAndWritesTheOpacityBack()
{
    QFETCH(int, opacity);
    QFETCH(int, expected);

    QWidget window;
    bool clickThrough = false;
    // opacity is taken by reference and comes back limited. In the first row 300 becomes 255, and
    // the window gets 255 / 255.0 = 1.0.
    setTopAndOpacity(&window, true, opacity, clickThrough);
    QCOMPARE(opacity, expected);
    QCOMPARE(window.windowOpacity(), expected / 255.0);
}

void tst_TopAndOpacity::setsStackingAndClickThrough()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int opacity = 255;
    bool clickThrough = true;

    setTopAndOpacity(&window, true, opacity, clickThrough);
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(window.isVisible());

    // Both flags are cleared in a single call, after which the window must still be shown.
    clickThrough = false;
    setTopAndOpacity(&window, false, opacity, clickThrough);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(window.isVisible());
}

void tst_TopAndOpacity::repeatedCallsLeaveTheNativeWindowAlone()
{
    // Created with stay-on-top already set, so the calls below ask for the state that the window
    // has from the start.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QWindow *native = window.windowHandle();
    QSignalSpy visibility(native, &QWindow::visibleChanged);

    for (int second = 0; second < 3; ++second) {
        int opacity = 255;
        bool clickThrough = false;
        setTopAndOpacity(&window, true, opacity, clickThrough);
    }
    // With nothing to change, not even a brief hide and show is accepted; the spy would count it
    // as two signals.
    QCOMPARE(window.windowHandle(), native);
    QCOMPARE(visibility.count(), 0);
}

// Turning on-top or click-through on and off must not hide the window or give it a new native
// window, which would lose its place and everything that holds its id.
void tst_TopAndOpacity::changesKeepTheShownNativeWindow()
{
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QWindow *native = window.windowHandle();
    const WId id = window.winId();
    QSignalSpy visibility(native, &QWindow::visibleChanged);

    // Starting from neither flag, each entry changes exactly one: on-top on, click-through on,
    // on-top off, click-through off. So either switch is seen to leave the other as it was.
    const struct
    {
        bool stayOnTop;
        bool clickThrough;
    } changes[] = { { true, false }, { true, true }, { false, true }, { false, false } };
    for (const auto &change : changes) {
        // Fresh variables for each round, because the call writes the opacity back.
        int opacity = 200;
        bool clickThrough = change.clickThrough;
        setTopAndOpacity(&window, change.stayOnTop, opacity, clickThrough);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), change.stayOnTop);
        // The widget keeps its own copy of the flags, so the QWindow is asked too; otherwise a
        // change that never reached it would go unnoticed.
        QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), change.stayOnTop);
        QCOMPARE(native->flags().testFlag(Qt::WindowTransparentForInput), change.clickThrough);
    }
    QCOMPARE(window.windowHandle(), native);
    QCOMPARE(window.winId(), id);
    QCOMPARE(visibility.count(), 0);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(tst_TopAndOpacity)
#include "tst_topandopacity.moc"
