#include "RealDisplay.h"

#include <QDir>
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
    void theFirstDropsInAFreshHomeAreKept();

private:
    // Drags from the centre of one window to the centre of the other with the left button.
    static void dragBetween(const QRect &from, const QRect &to);
    void startDragSource(const QStringList &arguments);
    void endDragSource();
    // Drags from a new drag source (started with these arguments) onto the window; true when the
    // source saw its drag dropped.
    bool dragOnto(const QRect &target, const QStringList &arguments);
    // How often the capture made the drag source send its data of that type, once the capture is
    // written (the source reports each read on its standard error).
    int transfersOf(const QByteArray &type);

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

void tst_CaptureDropX11::draggedTextAndPictureBecomeFiles()
{
    const QString texts = m_dir.filePath(QStringLiteral("texts"));
    const QString pictures = m_dir.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(texts));
    QVERIFY(QDir().mkpath(pictures));
    // picture capture takes a drop of text alone as text
    QVERIFY(RealDisplay::startProgramCopy(m_program, m_dir.path(),
        "[Form]\r\nLeft= 9000\r\nTop= 6000\r\n[Settings]\r\ncapType=1\r\ntext1=" + texts.toUtf8()
            + "\r\ntext6=" + pictures.toUtf8()
            + "\r\n[picName]\r\nrule=2\r\ntext3=99999\r\n[textName]\r\nname=1\r\nsave=2\r\n"));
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

QTEST_MAIN(tst_CaptureDropX11)
#include "tst_capturedrop_x11.moc"
