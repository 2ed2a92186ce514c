#include "MiniHttpServer.h"
#include "RealDisplay.h"
#include "TestFiles.h"
#include "capture/StockPicture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program on a real X display: a second program drags text and then a picture onto
// its window through the window system's drag and drop, and the files appear.
class tst_CaptureDropX11 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void draggedTextAndPictureBecomeFiles();
    void browserPictureWithoutPixelsIsDownloaded();
    void gatheredTextIsSavedWhenTheSessionEndsTheProgram();
    void theFirstDropsInAFreshHomeAreKept();
    void theMenuOpensWhileALargePictureIsDecoded();

private:
    // Drags from the centre of one window to the centre of the other with the left button.
    static void dragBetween(const QRect &from, const QRect &to);
    void startDragSource(const QStringList &arguments);
    static QByteArray pictureCaptureIni(const QString &texts, const QString &pictures);
    // Starts the program in the folder "program" + suffix, by pictureCaptureIni() into "texts"
    // + suffix and "pictures" + suffix; its window, none when it did not show.
    QString startPictureCapture(const QString &suffix);
    void endDragSource();
    // Drags from a new drag source (started with these arguments) onto the window; true when the
    // source saw its drag dropped.
    bool dragOnto(const QRect &target, const QStringList &arguments);
    // How often the capture made the drag source send its data of that type, once the capture is
    // written (the source reports each read on its standard error).
    int transfersOf(const QByteArray &type);
    // The first feedback picture that the window shows within the time, by the stock picture
    // nearest to what the display shows; Smiling when none came.
    static StockPicture nextFeedback(const QString &window, int timeoutMs);

    QTemporaryDir m_dir;
    QProcess m_program;
    QProcess m_dragSource;
};

void tst_CaptureDropX11::initTestCase()
{
    if (RealDisplay::name().isEmpty())
        QSKIP("needs the X display that the test command starts (TOLVANE_XVFB_DISPLAY)");
    QVERIFY(m_dir.isValid());
}

void tst_CaptureDropX11::cleanup()
{
    endDragSource();
    m_program.kill();
    m_program.waitForFinished();
}

void tst_CaptureDropX11::endDragSource()
{
    m_dragSource.kill();
    m_dragSource.waitForFinished();
}

void tst_CaptureDropX11::dragBetween(const QRect &from, const QRect &to)
{
    const auto move = [](const QPoint &point) {
        RealDisplay::run(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QString::number(point.x()),
                QString::number(point.y()) });
        QTest::qWait(50);
    };
    move(from.center());
    RealDisplay::run(
        QStringLiteral("xdotool"), { QStringLiteral("mousedown"), QStringLiteral("1") });
    QTest::qWait(200);
    // a path of small steps, so that both programs see the pointer leave one window and enter the
    // other
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step)
        move(from.center() + (to.center() - from.center()) * step / steps);
    move(to.center() + QPoint(1, 1));
    move(to.center());
    QTest::qWait(200);
    RealDisplay::run(QStringLiteral("xdotool"), { QStringLiteral("mouseup"), QStringLiteral("1") });
}

void tst_CaptureDropX11::startDragSource(const QStringList &arguments)
{
    m_dragSource.setProcessEnvironment(RealDisplay::environment());
    m_dragSource.start(QStringLiteral(CAPTURE_DRAG_SOURCE),
        QStringList{ QStringLiteral("100"), QStringLiteral("150") } + arguments);
    QVERIFY(m_dragSource.waitForStarted());
}

// Picture capture into the two folders, pictures by running number from 99999, texts named by
// their first line and saved at once.
QByteArray tst_CaptureDropX11::pictureCaptureIni(const QString &texts, const QString &pictures)
{
    return "[Form]\r\nLeft= 9000\r\nTop= 6000\r\n[Settings]\r\ncapType=1\r\ntext1=" + texts.toUtf8()
        + "\r\ntext6=" + pictures.toUtf8()
        + "\r\n[picName]\r\nrule=2\r\ntext3=99999\r\n[textName]\r\nname=1\r\nsave=2\r\n";
}

QString tst_CaptureDropX11::startPictureCapture(const QString &suffix)
{
    const QString texts = m_dir.filePath(QStringLiteral("texts") + suffix);
    const QString pictures = m_dir.filePath(QStringLiteral("pictures") + suffix);
    const QString programFolder = m_dir.filePath(QStringLiteral("program") + suffix);
    for (const QString &folder : { texts, pictures, programFolder }) {
        if (!QDir().mkpath(folder))
            return {};
    }
    if (!RealDisplay::startProgramCopy(
            m_program, programFolder, pictureCaptureIni(texts, pictures)))
        return {};
    return RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
}

void tst_CaptureDropX11::draggedTextAndPictureBecomeFiles()
{
    const QString texts = m_dir.filePath(QStringLiteral("texts"));
    const QString pictures = m_dir.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(texts));
    QVERIFY(QDir().mkpath(pictures));
    // picture capture takes a drop of text alone as text
    QVERIFY(
        RealDisplay::startProgramCopy(m_program, m_dir.path(), pictureCaptureIni(texts, pictures)));
    const QString window = RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
    QVERIFY(!window.isEmpty());
    const QRect target = RealDisplay::windowGeometry(window);

    startDragSource({ QStringLiteral("text"), QStringLiteral("Dragged line\r\nand more") });
    const QString textSource = RealDisplay::findWindow(m_dragSource.processId(), QSize(80, 80));
    QVERIFY(!textSource.isEmpty());
    dragBetween(RealDisplay::windowGeometry(textSource), target);
    QVERIFY(m_dragSource.waitForReadyRead(10000));
    QCOMPARE(m_dragSource.readAllStandardOutput().trimmed(), QByteArray("dropped"));
    const QString textFile = texts + QStringLiteral("/Dragged line.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(textFile), 5000);
    QFile text(textFile);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(text.readAll(), QByteArray("Dragged line\r\nand more\r\n"));
    QCOMPARE(transfersOf("text/plain"), 1);
    endDragSource();

    startDragSource({ QStringLiteral("image"), QStringLiteral("30"), QStringLiteral("20") });
    const QString pictureSource = RealDisplay::findWindow(m_dragSource.processId(), QSize(80, 80));
    QVERIFY(!pictureSource.isEmpty());
    dragBetween(RealDisplay::windowGeometry(pictureSource), target);
    QVERIFY(m_dragSource.waitForReadyRead(10000));
    QCOMPARE(m_dragSource.readAllStandardOutput().trimmed(), QByteArray("dropped"));
    const QString pictureFile = pictures + QStringLiteral("/00001.jpg");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pictureFile), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!QImage(pictureFile, "BMP").isNull(), 5000);
    const QImage picture(pictureFile, "BMP");
    QCOMPARE(picture.size(), QSize(30, 20));
    QCOMPARE(picture.pixel(15, 10), QColor(0x1e, 0x90, 0xff).rgb());
    QCOMPARE(transfersOf("application/x-qt-image"), 1);
    QCOMPARE(QDir(texts).entryList(QDir::Files), QStringList{ "Dragged line.txt" });
}

int tst_CaptureDropX11::transfersOf(const QByteArray &type)
{
    // a transfer reads the data as bytes; the source may read it again in another form to make
    // those bytes
    const QByteArray transfer = "read " + type + " QByteArray\n";
    QByteArray reads;
    for (int waited = 0; waited < 5000 && !reads.contains(transfer); waited += 50) {
        QTest::qWait(50);
        reads += m_dragSource.readAllStandardError();
    }
    return int(reads.count(transfer));
}

bool tst_CaptureDropX11::dragOnto(const QRect &target, const QStringList &arguments)
{
    endDragSource();
    startDragSource(arguments);
    const QString source = RealDisplay::findWindow(m_dragSource.processId(), QSize(80, 80));
    if (source.isEmpty())
        return false;
    dragBetween(RealDisplay::windowGeometry(source), target);
    return m_dragSource.waitForReadyRead(10000)
        && m_dragSource.readAllStandardOutput().trimmed() == "dropped";
}

StockPicture tst_CaptureDropX11::nextFeedback(const QString &window, int timeoutMs)
{
    const std::array pictures{ StockPicture::Smiling, StockPicture::ThumbsUp,
        StockPicture::Sweating };
    const auto nearest = [&pictures](const QImage &shown) {
        StockPicture best = StockPicture::Smiling;
        qint64 bestDistance = std::numeric_limits<qint64>::max();
        for (StockPicture picture : pictures) {
            const QImage stock
                = stockPicture(picture).toImage().convertToFormat(QImage::Format_RGB32);
            qint64 distance = 0;
            for (int y = 0; y < std::min(stock.height(), shown.height()); ++y) {
                for (int x = 0; x < std::min(stock.width(), shown.width()); ++x) {
                    const QRgb a = stock.pixel(x, y);
                    const QRgb b = shown.pixel(x, y);
                    distance += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                        + std::abs(qBlue(a) - qBlue(b));
                }
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = picture;
            }
        }
        return best;
    };
    QElapsedTimer clock;
    clock.start();
    // the feedback stays for about 0.45 s: look often
    while (clock.elapsed() < timeoutMs) {
        const QImage shown = RealDisplay::windowImage(window);
        if (!shown.isNull()) {
            const StockPicture picture = nearest(shown);
            if (picture != StockPicture::Smiling)
                return picture;
        }
        QTest::qWait(15);
    }
    return StockPicture::Smiling;
}

void tst_CaptureDropX11::browserPictureWithoutPixelsIsDownloaded()
{
    QImage png(7, 5, QImage::Format_RGB32);
    png.fill(QColor(0x1e, 0x90, 0xff));
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(png.save(&buffer, "PNG"));
    MiniHttpServer server;
    server.serve(QStringLiteral("/img/cat.png"), { .body = pngBytes });

    const QString texts = m_dir.filePath(QStringLiteral("texts2"));
    const QString pictures = m_dir.filePath(QStringLiteral("pictures2"));
    const QString window = startPictureCapture(QStringLiteral("2"));
    QVERIFY(!window.isEmpty());
    const QRect target = RealDisplay::windowGeometry(window);
    QVERIFY(!RealDisplay::windowImage(window).isNull());

    // the picture's address and the marker of a picture drag, no pixels
    const QString address = server.url(QStringLiteral("/img/cat.png")).toString();
    QVERIFY(dragOnto(target, { QStringLiteral("address"), address }));
    QCOMPARE(nextFeedback(window, 10000), StockPicture::ThumbsUp);
    QTRY_COMPARE_WITH_TIMEOUT(
        QDir(pictures).entryList(QDir::Files), QStringList{ "cat.png" }, 5000);
    QCOMPARE(TestFiles::read(pictures + QStringLiteral("/cat.png")), pngBytes);

    const QString dead
        = QStringLiteral("http://127.0.0.1:%1/img/dog.png").arg(MiniHttpServer::closedPort());
    QVERIFY(dragOnto(target, { QStringLiteral("address"), dead }));
    QCOMPARE(nextFeedback(window, 10000), StockPicture::Sweating);
    QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList{ "cat.png" });

    // an address dragged from the address bar is only text
    QVERIFY(dragOnto(target, { QStringLiteral("text"), address }));
    QCOMPARE(nextFeedback(window, 10000), StockPicture::ThumbsUp);
    QTRY_COMPARE_WITH_TIMEOUT(QDir(texts).entryList(QDir::Files).size(), 1, 5000);
    QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList{ "cat.png" });
    QCOMPARE(server.requestCount(QStringLiteral("/img/cat.png")), 1);
}

// SIGTERM, as a session's end sends it, ends the program; what was gathered by hand and not yet
// saved is saved first, as "save" would save it.
void tst_CaptureDropX11::gatheredTextIsSavedWhenTheSessionEndsTheProgram()
{
    QTemporaryDir folder;
    const QString texts = folder.filePath(QStringLiteral("gathered"));
    QVERIFY(QDir().mkpath(texts));
    const QByteArray ini = "[Form]\r\nLeft= 9000\r\nTop= 6000\r\n[Settings]\r\ncapType=2\r\ntext1="
        + texts.toUtf8() + "\r\n[textName]\r\nname=3\r\nsave=1\r\n";
    QVERIFY(RealDisplay::startProgramCopy(m_program, folder.path(), ini));
    const QString window = RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
    QVERIFY(!window.isEmpty());

    startDragSource({ QStringLiteral("text"), QStringLiteral("Gathered line") });
    const QString source = RealDisplay::findWindow(m_dragSource.processId(), QSize(80, 80));
    QVERIFY(!source.isEmpty());
    dragBetween(RealDisplay::windowGeometry(source), RealDisplay::windowGeometry(window));
    QVERIFY(m_dragSource.waitForReadyRead(10000));
    QCOMPARE(m_dragSource.readAllStandardOutput().trimmed(), QByteArray("dropped"));
    // The source's drag ends before the program has read the text; a session's end is no X event,
    // so it could otherwise overtake the drop. Once read, the text is gathered before the program
    // looks at its events again.
    QCOMPARE(transfersOf("text/plain"), 1);
    QVERIFY(QDir(texts).isEmpty());

    m_program.terminate();
    QVERIFY(m_program.waitForFinished(10000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    // named by the capture time
    const QStringList saved = QDir(texts).entryList(QDir::Files);
    QCOMPARE(saved.size(), 1);
    QVERIFY(saved.constFirst().endsWith(QStringLiteral(".txt")));
    const QByteArray gathered = TestFiles::read(texts + u'/' + saved.constFirst());
    QVERIFY2(gathered.startsWith("Gathered line"), gathered.toHex().constData());
    // only the exit sequence stores the settings
    QCOMPARE(TestFiles::read(folder.filePath(QStringLiteral("set.ini"))), ini);
}

void tst_CaptureDropX11::theFirstDropsInAFreshHomeAreKept()
{
    // a new user's home: no Documents or Pictures folder, and no folders in set.ini, so the
    // built-in ones apply
    const QString home = m_dir.filePath(QStringLiteral("fresh home"));
    const QString folder = m_dir.filePath(QStringLiteral("fresh program"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    const bool started = RealDisplay::startProgramCopy(m_program, folder,
        "[Form]\r\nLeft= 9000\r\nTop= 6000\r\n[Settings]\r\ncapType=1\r\n[picName]\r\nrule=2\r\n"
        "text3=99999\r\n[textName]\r\nname=1\r\nsave=2\r\n");
    qputenv("HOME", savedHome);
    if (!savedConfig.isNull())
        qputenv("XDG_CONFIG_HOME", savedConfig);
    QVERIFY(started);
    const QString window = RealDisplay::findWindow(m_program.processId(), QSize(41, 41));
    QVERIFY(!window.isEmpty());
    const QRect target = RealDisplay::windowGeometry(window);

    // the picture first: the very first drop of all
    QVERIFY(
        dragOnto(target, { QStringLiteral("image"), QStringLiteral("30"), QStringLiteral("20") }));
    const QString pictureFile = home + QStringLiteral("/Pictures/00001.jpg");
    QTRY_VERIFY_WITH_TIMEOUT(!QImage(pictureFile, "BMP").isNull(), 5000);
    QCOMPARE(QImage(pictureFile, "BMP").size(), QSize(30, 20));

    // a text from a Linux program, its lines ending in LF alone
    QVERIFY(dragOnto(target, { QStringLiteral("text"), QStringLiteral("Fresh line\nsecond\n") }));
    const QString textFile = home + QStringLiteral("/Documents/Fresh line.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(textFile), 5000);
    QFile text(textFile);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QCOMPARE(text.readAll(), QByteArray("Fresh line\nsecond\n\r\n"));
}

// A cut PNG that declares 9000 x 9000 pixels, offered under every picture type: decoding it
// takes seconds, and a right click on the handle meanwhile opens the menu before the capture
// has failed.
void tst_CaptureDropX11::theMenuOpensWhileALargePictureIsDecoded()
{
    const QString file = m_dir.filePath(QStringLiteral("cut.png"));
    {
        QImage large(9000, 9000, QImage::Format_RGB32);
        large.fill(QColor(0x1e, 0x90, 0xff));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(large.save(&buffer, "PNG"));
        png.truncate(png.size() * 3 / 4);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(png), png.size());
    }
    const QString pictures = m_dir.filePath(QStringLiteral("pictures3"));
    const QString window = startPictureCapture(QStringLiteral("3"));
    QVERIFY(!window.isEmpty());
    const QRect target = RealDisplay::windowGeometry(window);
    const auto programWindows = [this] {
        return RealDisplay::run(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                QString::number(m_program.processId()) })
            .split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList before = programWindows();

    QVERIFY(dragOnto(target, { QStringLiteral("pictures"), file }));
    // the handle spans 33 to 39 of the window's 41 pixels
    const QPoint handle = target.topLeft() + QPoint(36, 3);
    RealDisplay::run(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(handle.x()), QString::number(handle.y()),
            QStringLiteral("click"), QStringLiteral("3") });
    QVERIFY(QTest::qWaitFor([&] { return programWindows().size() > before.size(); }, 10000));
    const QByteArray logged = m_program.readAllStandardError();
    QVERIFY2(!logged.contains("could not be read"), logged.constData());
    RealDisplay::run(
        QStringLiteral("xdotool"), { QStringLiteral("key"), QStringLiteral("Escape") });

    // the capture ends as a failure, with nothing written, once decoded
    QVERIFY(QTest::qWaitFor(
        [&] {
            m_program.waitForReadyRead(100);
            return m_program.readAllStandardError().contains("could not be read");
        },
        120000));
    QCOMPARE(QDir(pictures).entryList(QDir::Files), QStringList());
    QCOMPARE(transfersOf("image/png"), 1);
}

QTEST_MAIN(tst_CaptureDropX11)
#include "tst_capturedrop_x11.moc"
