/*
 * Builds drag data in memory and delivers it as Qt events to a FloatingWindow, then checks the
 * files on disk, the feedback picture and the state of the save action. Before each test or data
 * row, init() makes fresh folders; newWindow() points a window's settings at them, and the test
 * then sets the capture kind it needs. drop() sends its events synchronously, so small offers are
 * checked as soon as it returns. Large pictures finish later: those tests watch shownChanged with
 * a spy created before the drop and let the event loop run until it comes.
 */
#include "TestFiles.h"
#include "capture/ContextMenu.h"
#include "capture/DropPicture.h"
#include "capture/FloatingWindow.h"
#include "settings/SettingsDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// Drops sent to the floating window's drop picture: which file each mix of offered formats
// becomes under each capture kind, and which picture the window shows for it.
class tst_CaptureDrops final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each data row, so a file left by one row
    // cannot satisfy the next.
    void init();
    void dropBecomesAFileAndAPicture_data();
    void dropBecomesAFileAndAPicture();
    void theCaptureKindIsReadAtEachDrop();
    void aPictureDropWithoutPictureDoesNotWriteTheLastOneAgain();
    void saveWritesTheGatheringAndDisablesItself();
    void aFailedSaveStaysEnabled();
    void aTextOfferedButNeverDeliveredIsAFailure_data();
    void aTextOfferedButNeverDeliveredIsAFailure();
    void theFirstDropsOnAFreshHomeMakeTheirFolders();
    void aLargeCameraPictureIsCaptured();
    void aPictureClaimingAnAbsurdSizeIsRefused();
    void aLargeCutPictureUnderManyTypesFailsAside();

private:
    std::unique_ptr<FloatingWindow> newWindow();
    // Borrows the data: the events keep only a pointer to it, so it must live until the call
    // returns. A temporary from offer() does, as it lasts until the end of the calling statement.
    static void drop(FloatingWindow &window, QMimeData &data);
    static std::unique_ptr<QMimeData> offer(const QString &kind);
    QStringList filesIn(const QString &folder) const;
    // A picture of one colour as a PNG file's bytes.
    static QByteArray pngOf(int width, int height, QRgb colour);

    // Held by pointer so that init() can replace it; the old QTemporaryDir then removes its folder
    // with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_textFolder;
    QString m_pictureFolder;
};

void tst_CaptureDrops::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_textFolder = m_dir->filePath(QStringLiteral("texts"));
    m_pictureFolder = m_dir->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(m_textFolder));
    QVERIFY(QDir().mkpath(m_pictureFolder));
}

std::unique_ptr<FloatingWindow> tst_CaptureDrops::newWindow()
{
    // The built-in folders also lie in the temporary directory, so a fallback to them would not
    // write into the home of whoever runs the tests.
    auto window = std::make_unique<FloatingWindow>(m_dir->filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ m_textFolder, m_pictureFolder });
    SettingsRecord &settings = window->settings();
    settings.setText(Setting::TextFolder, m_textFolder);
    settings.setText(Setting::PictureFolder, m_pictureFolder);
    // Together these settings give the names the tests expect: a text is named by its first line
    // ("hello.txt") and written at once, a picture by its running number ("00001.jpg").
    settings.setCode(Setting::TextRule, int(TextRule::FirstLine));
    settings.setCode(Setting::SaveMode, int(SaveMode::Automatic));
    settings.setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    settings.setText(Setting::RunningNumberLast, QStringLiteral("99999"));
    return window;
}

void tst_CaptureDrops::drop(FloatingWindow &window, QMimeData &data)
{
    DropPicture *target = window.dropPicture();
    const QPoint centre = target->rect().center();
    // A drop target has to accept the drag's entry before it is given a drop, so the same order is
    // kept here. A failed QVERIFY leaves only this helper: the test is marked as failed, but the
    // caller runs on.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropEvent(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropEvent);
    QVERIFY(dropEvent.isAccepted());
}

std::unique_ptr<QMimeData> tst_CaptureDrops::offer(const QString &kind)
{
    auto data = std::make_unique<QMimeData>();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The kinds are matched by substring, so "image text" takes both this branch and the next.
    // "nothing" matches no branch and gives data without formats.
    if (kind.contains(QLatin1StringView("text")))
        data->setText(QStringLiteral("hello\r\nworld"));
    if (kind.contains(QLatin1StringView("image")))
        data->setImageData(picture);
    if (kind == QLatin1StringView("metafile"))
        data->setData(QStringLiteral("image/x-emf"), QByteArray("emf"));
    // A file list also carries its path as plain text. The rows that use it expect that text not
    // to be captured: a picture capture fails, and a text capture writes a blank file.
    if (kind == QLatin1StringView("file list")) {
        data->setUrls({ QUrl::fromLocalFile(QStringLiteral("/home/u/photo.png")) });
        data->setText(QStringLiteral("/home/u/photo.png"));
    }
    return data;
}

QStringList tst_CaptureDrops::filesIn(const QString &folder) const
{
    // Hidden files are listed too, so a leftover file with a leading dot would fail a comparison.
    // Sorting by name gives the fixed order that the expected lists rely on, and a missing folder
    // gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void tst_CaptureDrops::dropBecomesAFileAndAPicture_data()
{
    QTest::addColumn<int>("captureKind");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<int>("shown");

    const int picture = int(CaptureKind::Picture);
    const int text = int(CaptureKind::Text);
    const int thumbsUp = int(StockPicture::ThumbsUp);
    const int sweating = int(StockPicture::Sweating);
    const QStringList none;
    const QStringList hello{ "hello.txt" };
    // The name made from an empty first line is a single space. Text capture writes such a file,
    // and shows success, when the drop offers no text.
    const QStringList blank{ " .txt" };
    const QStringList first{ "00001.jpg" };

    QTest::newRow("picture capture, text only") << picture << "text" << hello << none << thumbsUp;
    QTest::newRow("picture capture, image only") << picture << "image" << none << first << thumbsUp;
    QTest::newRow("picture capture, image and text")
        << picture << "image text" << none << first << thumbsUp;
    QTest::newRow("picture capture, metafile only")
        << picture << "metafile" << none << none << sweating;
    QTest::newRow("picture capture, file list only")
        << picture << "file list" << none << none << sweating;
    QTest::newRow("picture capture, nothing") << picture << "nothing" << none << none << sweating;
    QTest::newRow("text capture, text only") << text << "text" << hello << none << thumbsUp;
    QTest::newRow("text capture, image only") << text << "image" << blank << none << thumbsUp;
    QTest::newRow("text capture, image and text")
        << text << "image text" << hello << none << thumbsUp;
    QTest::newRow("text capture, metafile only") << text << "metafile" << blank << none << thumbsUp;
    QTest::newRow("text capture, file list only")
        << text << "file list" << blank << none << thumbsUp;
    QTest::newRow("text capture, nothing") << text << "nothing" << blank << none << thumbsUp;
}

void tst_CaptureDrops::dropBecomesAFileAndAPicture()
{
    QFETCH(int, captureKind);
    QFETCH(QString, offered);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, pictures);
    QFETCH(int, shown);

    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, captureKind);
    const auto data = offer(offered);

    drop(*window, *data);

    QCOMPARE(filesIn(m_textFolder), texts);
    QCOMPARE(filesIn(m_pictureFolder), pictures);
    QCOMPARE(int(window->feedback().shown()), shown);
    if (!texts.isEmpty()) {
        QFile file(m_textFolder + u'/' + texts.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Writing at once adds one line end to the text: "hello\r\nworld" becomes
        // "hello\r\nworld\r\n", and an empty text becomes "\r\n" alone.
        QCOMPARE(file.readAll(),
            texts == QStringList{ "hello.txt" } ? QByteArray("hello\r\nworld\r\n")
                                                : QByteArray("\r\n"));
    }
    // A pixel from the middle of the 8 x 8 picture shows that the dropped colour was written and
    // not just a file of that name.
    if (!pictures.isEmpty())
        QCOMPARE(QImage(m_pictureFolder + u'/' + pictures.first()).pixel(4, 4),
            QColor(Qt::darkCyan).rgb());
}

void tst_CaptureDrops::theCaptureKindIsReadAtEachDrop()
{
    const auto window = newWindow();
    const auto both = offer(QStringLiteral("image text"));
    // chosen in the settings dialog, which is never confirmed
    SettingsDialog dialog(window->settings(), window->store(), window.get());
    // The buttons are found by object name, so renaming them in the dialog breaks this test. A
    // click has to reach the window's settings at once, as the next drop follows without an OK.
    // The dialog is declared after the window and is therefore destroyed before it.
    auto *image = dialog.findChild<QRadioButton *>(QStringLiteral("Option1"));
    auto *text = dialog.findChild<QRadioButton *>(QStringLiteral("Option2"));
    QVERIFY(image && text);
    image->click();
    drop(*window, *both);
    text->click();
    drop(*window, *both);

    QCOMPARE(filesIn(m_pictureFolder), QStringList{ "00001.jpg" });
    QCOMPARE(filesIn(m_textFolder), QStringList{ "hello.txt" });
}

void tst_CaptureDrops::aPictureDropWithoutPictureDoesNotWriteTheLastOneAgain()
{
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    drop(*window, *offer(QStringLiteral("image")));
    // The marker alone gets the drag accepted, as drop() checks, but it brings no picture. If the
    // earlier image were still used, it would appear a second time as 00002.jpg.
    QMimeData marker;
    marker.setData(QStringLiteral("application/x-moz-nativeimage"), QByteArray());
    drop(*window, marker);

    QCOMPARE(filesIn(m_pictureFolder), QStringList{ "00001.jpg" });
    QCOMPARE(window->feedback().shown(), StockPicture::Sweating);
    // the failed picture used up its number
    drop(*window, *offer(QStringLiteral("image")));
    QCOMPARE(filesIn(m_pictureFolder), QStringList({ "00001.jpg", "00003.jpg" }));
    QCOMPARE(window->feedback().shown(), StockPicture::ThumbsUp);
}

void tst_CaptureDrops::saveWritesTheGatheringAndDisablesItself()
{
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Text));
    window->settings().setCode(Setting::SaveMode, int(SaveMode::Manual));
    QAction *save = window->menu()->saveText();
    QVERIFY(!save->isEnabled());

    drop(*window, *offer(QStringLiteral("text")));
    QVERIFY(save->isEnabled());
    QCOMPARE(window->feedback().shown(), StockPicture::ThumbsUp);
    drop(*window, *offer(QStringLiteral("text")));
    // Two texts are gathered by now, and each was confirmed with ThumbsUp although nothing is on
    // disk yet.
    QVERIFY(filesIn(m_textFolder).isEmpty());

    save->trigger();

    QVERIFY(!save->isEnabled());
    QCOMPARE(filesIn(m_textFolder), QStringList{ "hello.txt" });
    QFile file(m_textFolder + QStringLiteral("/hello.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each gathered text ends with its own line end, and saving adds one more: twice
    // "hello\r\nworld\r\n", then "\r\n". The file is named by the first line of the whole
    // gathering.
    QCOMPARE(file.readAll(), QByteArray("hello\r\nworld\r\nhello\r\nworld\r\n\r\n"));
}

void tst_CaptureDrops::aFailedSaveStaysEnabled()
{
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Text));
    window->settings().setCode(Setting::SaveMode, int(SaveMode::Manual));
    // a file stands where the folder would have to be made
    const QString blocker = m_dir->filePath(QStringLiteral("blocked"));
    QVERIFY(TestFiles::write(blocker, "a file"));
    window->settings().setText(Setting::TextFolder, blocker + QStringLiteral("/texts"));
    drop(*window, *offer(QStringLiteral("text")));

    window->menu()->saveText()->trigger();

    QVERIFY(window->menu()->saveText()->isEnabled());
    QCOMPARE(window->feedback().shown(), StockPicture::Sweating);
    // With a usable folder, the second attempt saves without a new drop, which shows that the
    // failed one kept the gathered text.
    window->settings().setText(Setting::TextFolder, m_textFolder);
    window->menu()->saveText()->trigger();
    QCOMPARE(filesIn(m_textFolder), QStringList{ "hello.txt" });
    QVERIFY(!window->menu()->saveText()->isEnabled());
}

void tst_CaptureDrops::aTextOfferedButNeverDeliveredIsAFailure_data()
{
    QTest::addColumn<int>("captureKind");
    QTest::addColumn<int>("saveMode");

    QTest::newRow("text capture, written at once")
        << int(CaptureKind::Text) << int(SaveMode::Automatic);
    QTest::newRow("text capture, gathered") << int(CaptureKind::Text) << int(SaveMode::Manual);
    QTest::newRow("picture capture, text only")
        << int(CaptureKind::Picture) << int(SaveMode::Automatic);
}

void tst_CaptureDrops::aTextOfferedButNeverDeliveredIsAFailure()
{
    QFETCH(int, captureKind);
    QFETCH(int, saveMode);

    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, captureKind);
    window->settings().setCode(Setting::SaveMode, saveMode);
    // what a source that refuses the conversion, or never delivers, leaves in a drop
    QMimeData refused;
    // The format is present but empty, unlike the "nothing" offer, which has no text format. That
    // difference decides the result under text capture: no format gives a blank file and ThumbsUp,
    // an empty one gives Sweating and no file.
    refused.setData(QStringLiteral("text/plain"), QByteArray());

    drop(*window, refused);

    QCOMPARE(window->feedback().shown(), StockPicture::Sweating);
    QCOMPARE(filesIn(m_textFolder), QStringList());
    // In the gathered row an enabled action would mean that the empty text had been added to the
    // gathering.
    QVERIFY(!window->menu()->saveText()->isEnabled());
}

void tst_CaptureDrops::theFirstDropsOnAFreshHomeMakeTheirFolders()
{
    const auto window = newWindow();
    // Not even the parent "fresh" exists, so each path needs more than its last folder made.
    const QString texts = m_dir->filePath(QStringLiteral("fresh/Documents"));
    const QString pictures = m_dir->filePath(QStringLiteral("fresh/Pictures"));
    window->settings().setText(Setting::TextFolder, texts);
    window->settings().setText(Setting::PictureFolder, pictures);
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));

    drop(*window, *offer(QStringLiteral("image")));
    QCOMPARE(window->feedback().shown(), StockPicture::ThumbsUp);
    // Picture capture takes a drop of text alone as text, so one capture kind exercises both
    // folders.
    drop(*window, *offer(QStringLiteral("text")));
    QCOMPARE(window->feedback().shown(), StockPicture::ThumbsUp);

    QCOMPARE(filesIn(pictures), QStringList{ "00001.jpg" });
    QCOMPARE(filesIn(texts), QStringList{ "hello.txt" });
}

QByteArray tst_CaptureDrops::pngOf(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // For PNG the quality sets only the compression, not the pixels; 90 asks for little of it,
    // which writes quickly and leaves many bytes.
    picture.save(&buffer, "PNG", 90);
    return png;
}

void tst_CaptureDrops::aLargeCameraPictureIsCaptured()
{
    // 36 megapixels: beyond Qt's default allocation limit once decoded to 32 bits
    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngOf(8000, 4500, qRgb(200, 100, 50)));
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));

    // The spy has to exist before the drop, or a signal sent during it would be missed and the
    // isEmpty() check would prove nothing.
    QSignalSpy shown(&window->feedback(), &FeedbackPicture::shownChanged);
    drop(*window, data);

    // decoded and written aside: the drop has ended, and the window answers, before it is done
    QVERIFY(shown.isEmpty());
    QVERIFY(shown.wait(60000));
    QCOMPARE(shown.first().first().value<StockPicture>(), StockPicture::ThumbsUp);
    QFile file(m_pictureFolder + QStringLiteral("/00001.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is a bitmap despite its name: 14 bytes of file header, 40 of picture header, then 4
    // bytes for each pixel, 144000054 in all. Width and height lie at offsets 18 and 22.
    QCOMPARE(file.size(), 54 + qint64(8000) * 4500 * 4);
    const QByteArray header = file.read(54);
    QCOMPARE(qFromLittleEndian<qint32>(header.constData() + 18), 8000);
    // rows top-down, as they lie in memory
    QCOMPARE(qFromLittleEndian<qint32>(header.constData() + 22), -4500);
    QVERIFY(file.seek(54));
    // The first pixel is stored as blue, green, red, alpha: 50, 100, 200 and 255 are 0x32, 0x64,
    // 0xC8 and 0xFF.
    QCOMPARE(file.read(4), QByteArray("\x32\x64\xC8\xFF", 4));
}

void tst_CaptureDrops::aPictureClaimingAnAbsurdSizeIsRefused()
{
    // a bitmap header that claims 60000 x 60000 pixels of 32 bits (14 GB), and no pixels
    QByteArray bmp("BM");
    // Bitmap fields are little-endian, so the value is converted first and the bytes come out the
    // same on any host.
    const auto put32 = [&bmp](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        bmp.append(reinterpret_cast<const char *>(&little), 4);
    };
    const auto put16 = [&bmp](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        bmp.append(reinterpret_cast<const char *>(&little), 2);
    };
    // The header is consistent apart from its claim: a file size of 118 bytes, pixels from offset
    // 54, a 40-byte picture header, one plane, 32 bits. The six zero fields complete those 40
    // bytes, and 64 bytes follow where the pixels belong.
    put32(54 + 64);
    put32(0);
    put32(54);
    put32(40);
    put32(60000);
    put32(60000);
    put16(1);
    put16(32);
    for (int field = 0; field < 6; ++field)
        put32(0);
    bmp.append(64, '\0');
    QMimeData data;
    data.setData(QStringLiteral("image/bmp"), bmp);
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));

    drop(*window, data);

    // No wait is needed here: the refusal is already shown when drop() returns, unlike the large
    // pictures that are decoded aside.
    QCOMPARE(window->feedback().shown(), StockPicture::Sweating);
    QCOMPARE(filesIn(m_pictureFolder), QStringList());
}

void tst_CaptureDrops::aLargeCutPictureUnderManyTypesFailsAside()
{
    QByteArray png = pngOf(2500, 1200, qRgb(30, 144, 255));
    // The front half keeps the PNG header with its size of 2500 x 1200, so the picture looks valid
    // until decoding runs out of data. All five types carry these same bytes, so no other type can
    // rescue the capture.
    png.truncate(png.size() / 2);
    QMimeData data;
    for (const char *type : { "image/png", "image/bmp", "image/jpeg", "image/gif", "image/webp" })
        data.setData(QString::fromLatin1(type), png);
    const auto window = newWindow();
    window->settings().setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    QSignalSpy shown(&window->feedback(), &FeedbackPicture::shownChanged);
    // Has to be registered before the drop. It also acts as a check: the test fails if this
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "the dropped picture could not be read");

    drop(*window, data);
    QVERIFY(shown.isEmpty());
    QVERIFY(shown.wait(60000));
    QCOMPARE(shown.first().first().value<StockPicture>(), StockPicture::Sweating);
    QCOMPARE(filesIn(m_pictureFolder), QStringList());
}

// Widgets need a QApplication, which this macro creates before it runs the tests. The .moc include
// has to stay because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_CaptureDrops)
#include "tst_capturedrops.moc"
