#include "ScaledUpCopy.h"
#include "capture/DropPicture.h"
#include "capture/FloatingWindow.h"
#include "capture/StockPicture.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(StockPicture)

// The floating window's pictures as the screen shows them: at scale one the bitmaps as drawn,
// on a scaled screen (the test's scaled run) drawn for every device pixel, not blown up.
class tst_FeedbackPictures final : public QObject
{
    Q_OBJECT

private slots:
    void shownForTheScreensScale_data();
    void shownForTheScreensScale();
};

void tst_FeedbackPictures::shownForTheScreensScale_data()
{
    QTest::addColumn<StockPicture>("picture");
    QTest::addColumn<std::function<void(FloatingWindow &)>>("feedback");
    QTest::newRow("smiling face") << StockPicture::Smiling
                                  << std::function<void(FloatingWindow &)>();
    QTest::newRow("thumbs-up after a capture")
        << StockPicture::ThumbsUp
        << std::function<void(FloatingWindow &)>(&FloatingWindow::showSuccess);
    QTest::newRow("sweating face after a failure")
        << StockPicture::Sweating
        << std::function<void(FloatingWindow &)>(&FloatingWindow::showFailure);
}

void tst_FeedbackPictures::shownForTheScreensScale()
{
    QFETCH(StockPicture, picture);
    QFETCH(std::function<void(FloatingWindow &)>, feedback);
    QTemporaryDir dir;
    FloatingWindow window(dir.filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ dir.path(), dir.path() });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (feedback)
        feedback(window);

    const qreal ratio = window.devicePixelRatioF();
    const QSize side(40, 40);
    QCOMPARE(window.dropPicture()->pixmap().size(), side * ratio);
    // the drop picture alone, without the handle over its corner
    const QImage shown = window.dropPicture()->grab(QRect(QPoint(0, 0), side)).toImage();
    QCOMPARE(shown.size(), side * ratio);
    const QImage oneToOne = stockPicture(picture).toImage();
    QVERIFY(ScaledUpCopy::isDrawnForTheScreen(shown, oneToOne, ratio));
}

QTEST_MAIN(tst_FeedbackPictures)
#include "tst_feedbackpictures.moc"
