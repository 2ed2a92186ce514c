/*
 * Checks that the program's icon comes in six sizes and reaches windows in two ways:
 * applyOncePainted() gives it to one window after that window is on screen, and apply() gives it
 * to windows created later. Icons are compared as images, because QIcon has no comparison of its
 * own.
 */
#include "shared/ProgramIcon.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class tst_ProgramIcon final : public QObject
{
    Q_OBJECT

private slots:
    void everySizeComesFromTheResources_data();
    void everySizeComesFromTheResources();
    // Has to stay ahead of everyWindowCarriesIt(): slots run in declared order, and the check for
    // a null application icon would fail once apply() had set one.
    void theFirstWindowGetsItOncePainted();
    void everyWindowCarriesIt();
};

void tst_ProgramIcon::everySizeComesFromTheResources_data()
{
    QTest::addColumn<int>("size");
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%d", size) << size;
}

void tst_ProgramIcon::everySizeComesFromTheResources()
{
    QFETCH(int, size);
    const QIcon icon = ProgramIcon::icon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // at ratio 1 the pixels are the resource's own, whatever the screen's scale
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // the handle's blue sits in the top right corner, as on the floating window
    const QColor handle = image.pixelColor(size * 13 / 16, size * 3 / 16);
    // The sampled point scales with the icon: at size 16 it is pixel (13, 3), at size 256 pixel
    // (208, 48).
    QVERIFY2(handle.blue() > 200 && handle.red() < 160, qPrintable(handle.name()));
}

void tst_ProgramIcon::theFirstWindowGetsItOncePainted()
{
    QWidget window;
    window.resize(40, 40);
    ProgramIcon::applyOncePainted(window);
    // Runs whatever the call above may have queued, so that an icon set too early is noticed by
    // the null check after show().
    QCoreApplication::processEvents();
    window.show();
    // nothing is decoded before the window has painted
    QVERIFY(QGuiApplication::windowIcon().isNull());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().pixmap(QSize(48, 48)).toImage(),
        ProgramIcon::icon().pixmap(QSize(48, 48)).toImage());
}

void tst_ProgramIcon::everyWindowCarriesIt()
{
    ProgramIcon::apply();
    QDialog dialog;
    const QImage shown = dialog.windowIcon().pixmap(QSize(48, 48)).toImage();
    QCOMPARE(shown, ProgramIcon::icon().pixmap(QSize(48, 48)).toImage());
}

QTEST_MAIN(tst_ProgramIcon)
#include "tst_programicon.moc"
