/*
 * Puts a ThumbnailModel over a QFileSystemModel on a temporary folder and checks what the
 * decoration role gives before and after a picture has been read. Each test writes its files,
 * builds its model and lets items() wait for the listing. It then sets a spy on dataChanged before
 * it first asks for a decoration, so the signal that follows the read cannot be missed. The type
 * of the answer tells the state: a QIcon while there is no thumbnail, a QPixmap once there is.
 * Some tests pass in a reader of their own to hold up or count the reads.
 */
#include "capture/ThumbnailModel.h"

#include <QAtomicInt>
#include <QFileSystemModel>
#include <QImage>
#include <QPixmap>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Thumbnails of the picture view: read away from the user-interface thread, each once.
class tst_ThumbnailModel final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void placeholderFirstThenTheThumbnail();
    void readsOnAWorkerThreadWithoutHoldingUpTheCaller();
    void eachPictureIsReadOnceForAViewThatAsksAgain();
    void aFileThatIsNoPictureKeepsItsIcon();

private:
    // The folder's items through the model, once the file-system model has listed them all;
    // none when it has not within ten seconds.
    QList<QModelIndex> items(ThumbnailModel &model, int count);
    void writePicture(const QString &name, const QSize &size);

    // Declared before m_files and so destroyed after it: the folder is removed once the model that
    // watches it is gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Stays owned here, since setSourceModel() takes no ownership. Each ThumbnailModel is local to
    // its test and goes before its source.
    std::unique_ptr<QFileSystemModel> m_files;
};

void tst_ThumbnailModel::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QFileSystemModel>();
}

void tst_ThumbnailModel::writePicture(const QString &name, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // saved as the capture saves them: BMP data under ".jpg"
    QVERIFY(picture.save(m_dir->filePath(name), "BMP"));
}

QList<QModelIndex> tst_ThumbnailModel::items(ThumbnailModel &model, int count)
{
    model.setSourceModel(m_files.get());
    m_files->setRootPath(m_dir->path());
    const QModelIndex root = model.mapFromSource(m_files->index(m_dir->path()));
    QList<QModelIndex> found;
    // The listing arrives through the event loop, which qWaitFor() keeps running. The count must
    // match exactly, so a stray file in the folder would end in an empty list too.
    if (!QTest::qWaitFor([&] { return model.rowCount(root) == count; }, 10000))
        return found;
    for (int row = 0; row < count; ++row)
        found << model.index(row, 0, root);
    return found;
}

void tst_ThumbnailModel::placeholderFirstThenTheThumbnail()
{
    writePicture(QStringLiteral("00001.jpg"), QSize(1200, 600));
    ThumbnailModel model(32);
    const QList<QModelIndex> listed = items(model, 1);
    QVERIFY(!listed.isEmpty());
    const QModelIndex picture = listed.constFirst();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // the file-system model's own icon until the thumbnail has been read
    QCOMPARE(picture.data(Qt::DecorationRole).userType(), int(QMetaType::QIcon));

    QVERIFY(changed.wait(10000));
    QCOMPARE(changed.constFirst().at(0).toModelIndex(), picture);
    // 1200 by 600 is scaled by 32/1200 to fit a square of 32, and 600 * 32 / 1200 gives the height
    // of 16.
    QCOMPARE(picture.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(32, 16));
}

void tst_ThumbnailModel::readsOnAWorkerThreadWithoutHoldingUpTheCaller()
{
    writePicture(QStringLiteral("00001.jpg"), QSize(8, 8));
    // Starts with nothing to acquire, so the reader blocks until the test releases it. Were the
    // picture read inside data(), the test would hang there.
    QSemaphore release;
    QThread *readOn = nullptr;
    ThumbnailModel model(32, nullptr, [&](const QString &, int side) {
        readOn = QThread::currentThread();
        release.acquire();
        QImage thumbnail(side, side, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        return thumbnail;
    });
    // Set before the first request, so the reader is asked for a side of 32 * 2 = 64.
    model.setDevicePixelRatio(2);
    const QList<QModelIndex> listed = items(model, 1);
    QVERIFY(!listed.isEmpty());
    const QModelIndex picture = listed.constFirst();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // the read waits for the test, and data() answers all the same
    QCOMPARE(picture.data(Qt::DecorationRole).userType(), int(QMetaType::QIcon));
    release.release();
    QVERIFY(changed.wait(10000));
    QVERIFY(readOn && readOn != QThread::currentThread());
    const QPixmap thumbnail = picture.data(Qt::DecorationRole).value<QPixmap>();
    // 32 logical pixels at two device pixels each
    QCOMPARE(thumbnail.size(), QSize(64, 64));
    QCOMPARE(thumbnail.devicePixelRatio(), 2.0);
}

void tst_ThumbnailModel::eachPictureIsReadOnceForAViewThatAsksAgain()
{
    constexpr int count = 300;
    for (int number = 1; number <= count; ++number)
        writePicture(QStringLiteral("%1.jpg").arg(number, 5, 10, QLatin1Char('0')), QSize(4, 4));
    // Atomic because the reader runs away from the test's thread.
    QAtomicInt reads;
    ThumbnailModel model(32, nullptr, [&reads](const QString &path, int side) {
        reads.fetchAndAddRelaxed(1);
        return ThumbnailModel::readThumbnail(path, side);
    });
    const QList<QModelIndex> pictures = items(model, count);
    QCOMPARE(pictures.size(), count);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // an icon view's layout asks every item, again and again, before and after the reads end
    for (int pass = 0; pass < 3; ++pass) {
        // Three passes make 900 requests for 300 pictures, with no return to the event loop in
        // between.
        for (const QModelIndex &picture : pictures)
            picture.data(Qt::DecorationRole);
    }
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), count, 20000);
    // Pictures of 4 by 4 are enlarged to the full side. This fourth round of requests comes before
    // the reads are counted, so a finished thumbnail must not be read again either.
    for (const QModelIndex &picture : pictures)
        QCOMPARE(picture.data(Qt::DecorationRole).value<QPixmap>().size(), QSize(32, 32));
    QCOMPARE(reads.loadRelaxed(), count);
}

void tst_ThumbnailModel::aFileThatIsNoPictureKeepsItsIcon()
{
    // The name promises a picture, so only reading the content can show that it is none.
    QFile text(m_dir->filePath(QStringLiteral("00001.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    QAtomicInt reads;
    ThumbnailModel model(32, nullptr, [&reads](const QString &path, int side) {
        reads.fetchAndAddRelaxed(1);
        return ThumbnailModel::readThumbnail(path, side);
    });
    const QList<QModelIndex> listed = items(model, 1);
    QVERIFY(!listed.isEmpty());
    const QModelIndex file = listed.constFirst();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(file.data(Qt::DecorationRole).userType(), int(QMetaType::QIcon));
    // A failed read is reported through dataChanged as well, which gives the test something to
    // wait for.
    QVERIFY(changed.wait(10000));

    QCOMPARE(file.data(Qt::DecorationRole).userType(), int(QMetaType::QIcon));
    // The request just above must not start a second read, so the failure has to be remembered.
    // Running the event loop gives a further signal the chance to show up in the counts.
    QCoreApplication::processEvents();
    QCOMPARE(reads.loadRelaxed(), 1);
    QCOMPARE(changed.size(), 1);
}

// QPixmap needs a GUI application, so the variant without one would not do.
QTEST_MAIN(tst_ThumbnailModel)
#include "tst_thumbnailmodel.moc"
