/*
 * Checks which top-left corner WindowPlace::onScreens gives for a stored window rectangle and a
 * list of screen rectangles. Each data row holds a stored corner, the screens and the expected
 * corner; one test function builds the rectangle and compares. The screens are plain values passed
 * in, so the test needs no application object and no real display.
 */
#include "settings/WindowPlace.h"

#include <QTest>

// Where a stored place puts the 41 × 41 floating window among the screens.
class tst_WindowPlace final : public QObject
{
    Q_OBJECT

private slots:
    void onScreens_data();
    void onScreens();
};

void tst_WindowPlace::onScreens_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");

    const QList<QRect> one{ QRect(0, 0, 1280, 1024) };
    // a second screen left of the first, lower and smaller
    const QList<QRect> two{ QRect(0, 0, 1280, 1024), QRect(-800, 300, 800, 600) };

    QTest::newRow("on the screen, used exactly") << QPoint(100, 200) << one << QPoint(100, 200);
    // The last place that still fits whole: 1280 - 41 = 1239 across and 1024 - 41 = 983 down.
    QTest::newRow("in the far corner") << QPoint(1239, 983) << one << QPoint(1239, 983);
    QTest::newRow("one pixel off the right") << QPoint(1240, 500) << one << QPoint(1239, 500);
    QTest::newRow("partly above") << QPoint(100, -20) << one << QPoint(100, 0);
    QTest::newRow("far off the bottom right")
        << QPoint(143165577, 143165577) << one << QPoint(1239, 983);
    QTest::newRow("far off the top left") << QPoint(-143165577, -143165577) << one << QPoint(0, 0);
    QTest::newRow("on the second screen") << QPoint(-500, 400) << two << QPoint(-500, 400);
    QTest::newRow("across both screens, all of it on one or the other")
        << QPoint(-20, 400) << two << QPoint(-20, 400);
    QTest::newRow("across the edge of the second screen's top")
        << QPoint(-500, 280) << two << QPoint(-500, 300);
    QTest::newRow("nearer the second screen") << QPoint(-900, 500) << two << QPoint(-800, 500);
    // Reaching the first screen takes 30 pixels to the right. The second would take 200 down and
    // 11 to the left, so the first wins.
    QTest::newRow("above the second screen, nearer the first")
        << QPoint(-30, 100) << two << QPoint(0, 100);
    QTest::newRow("no screens") << QPoint(-5000, 7) << QList<QRect>() << QPoint(-5000, 7);
    // 30 - 41 = -11 would put the corner off the screen, so the window keeps to the screen's top
    // left instead.
    QTest::newRow("a screen smaller than the window")
        << QPoint(50, 50) << QList<QRect>{ QRect(0, 0, 30, 30) } << QPoint(0, 0);
}

void tst_WindowPlace::onScreens()
{
    QFETCH(QPoint, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, expected);
    QCOMPARE(WindowPlace::onScreens(QRect(stored, QSize(41, 41)), screens), expected);
}

QTEST_APPLESS_MAIN(tst_WindowPlace)
#include "tst_windowplace.moc"
