#include "MiniHttpServer.h"
#include "ScaledUpCopy.h"
#include "about/AboutDecoration.h"
#include "about/AboutWindow.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

// The about window's decoration as the screen shows it: at scale one the bitmap as drawn, on a
// scaled screen (the test's scaled run) drawn for every device pixel, not blown up.
class tst_AboutPicture final : public QObject
{
    Q_OBJECT

private slots:
    void shownForTheScreensScale();
};

void tst_AboutPicture::shownForTheScreensScale()
{
    MiniHttpServer server;
    const QString versionPath = QStringLiteral("/version/download/new.txt");
    server.serve(versionPath, { .stall = true });
    AboutWindow::Dependencies dependencies = AboutWindow::Dependencies::real();
    dependencies.versionUrl = server.url(versionPath);
    dependencies.openUrl = [](const QUrl &) { return true; };
    const QPointer<AboutWindow> window = AboutWindow::open(nullptr, dependencies);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *picture = window->findChild<QLabel *>(QStringLiteral("Image1"));

    const qreal ratio = window->devicePixelRatioF();
    const QSize side(48, 48);
    QCOMPARE(picture->size(), side);
    QCOMPARE(picture->pixmap().size(), side * ratio);
    const QImage shown = picture->grab().toImage();
    QCOMPARE(shown.size(), side * ratio);
    // the bitmap as the label shows it, on the window's background
    QImage oneToOne(side, QImage::Format_RGB32);
    oneToOne.fill(picture->palette().color(QPalette::Window));
    QPainter(&oneToOne).drawPixmap(0, 0, aboutDecoration());
    window->close();
    QVERIFY(ScaledUpCopy::isDrawnForTheScreen(shown, oneToOne, ratio));
}

QTEST_MAIN(tst_AboutPicture)
#include "tst_aboutpicture.moc"
