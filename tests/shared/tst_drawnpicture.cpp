/*
 * Shows a DrawnPicture on a screen of scale 1, moves its window to one of scale 2 and checks that
 * the drawing function is asked again with the new ratio. main() is written out because the
 * platform has to be chosen before QApplication is made.
 */
#include "shared/DrawnPicture.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

// A picture drawn in code follows its window to a screen of another scale. The offscreen
// platform here has two screens side by side, the second scaled by two.
class tst_DrawnPicture final : public QObject
{
    Q_OBJECT

private slots:
    void drawnAgainOnAScreenOfAnotherScale();
};

void tst_DrawnPicture::drawnAgainOnAScreenOfAnotherScale()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QWidget window;
    auto *picture = new DrawnPicture(&window);
    QList<qreal> asked;
    picture->setDrawing([&asked](qreal devicePixelRatio) {
        asked.append(devicePixelRatio);
        QPixmap drawn(QSize(10, 10) * devicePixelRatio);
        drawn.setDevicePixelRatio(devicePixelRatio);
        drawn.fill(Qt::red);
        return drawn;
    });
    window.resize(40, 40);
    window.move(screens.at(0)->geometry().center());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(picture->pixmap().devicePixelRatio(), 1.0);

    // windowHandle() is null until the window has been created natively, so this comes after
    // show().
    window.windowHandle()->setScreen(screens.at(1));
    window.move(screens.at(1)->geometry().center());
    QTRY_COMPARE_WITH_TIMEOUT(picture->pixmap().devicePixelRatio(), 2.0, 10000);
    // 10 × 2 = 20 pixels a side: the picture was drawn anew, not just relabelled with another
    // ratio.
    QCOMPARE(picture->pixmap().size(), QSize(20, 20));
    QCOMPARE(asked.last(), 2.0);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TWO_SCREENS);
    QApplication app(argc, argv);
    tst_DrawnPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_drawnpicture.moc"
