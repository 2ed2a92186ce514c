/*
 * Checks a progress bar in two layers. The drawing functions are tested first without a widget:
 * the colours of the two source pictures, the rounding of the fill width, and which source column
 * ends up in which column of the bar. The ProgressBar widget is then held to the same drawing, and
 * must also keep its value between 0 and its maximum and its height at 12 pixels. Most drawing
 * checks go through columnIs, which compares a whole column with one of the track or fill picture.
 */
#include "updater/ProgressBar.h"
#include "updater/ProgressBarDrawing.h"

#include <QSignalSpy>
#include <QTest>

namespace {

enum Source { Track, Fill };

// True when column x of the drawn bar is column sourceX of the source picture, all 12 rows.
bool columnIs(const QImage &bar, int x, Source source, int sourceX)
{
    // pixel() returns an ARGB value whatever format an image has, so the bar and the source
    // picture need not share one.
    const QImage picture
        = source == Track ? ProgressBarDrawing::trackPicture() : ProgressBarDrawing::fillPicture();
    for (int y = 0; y < ProgressBarDrawing::height; ++y)
        if (bar.pixel(x, y) != picture.pixel(sourceX, y))
            return false;
    return true;
}

// Where each column of the bar comes from: "f" fill, "t" track, then the source column.
struct Column
{
    int x;
    Source source;
    int sourceX;
};

} // namespace

// Lets the test table carry this list as a column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Column>)

class tst_ProgressBar final : public QObject
{
    Q_OBJECT

private slots:
    void picturesHoldTheColourTable();
    void fillWidth_data();
    void fillWidth();
    void drawnColumns_data();
    void drawnColumns();
    void valueStaysWithinMax();
    void alwaysTwelvePixelsHigh();
    void showsWhatItDrew();
};

void tst_ProgressBar::picturesHoldTheColourTable()
{
    const QImage track = ProgressBarDrawing::trackPicture();
    const QImage fill = ProgressBarDrawing::fillPicture();
    QCOMPARE(track.size(), QSize(16, 12));
    QCOMPARE(fill.size(), QSize(16, 12));
    QCOMPARE(track.pixel(0, 1), qRgb(0xCF, 0xE0, 0xE8));
    QCOMPARE(track.pixel(15, 1), qRgb(0xCF, 0xE0, 0xE8));
    QCOMPARE(track.pixel(1, 1), qRgb(0xED, 0xF4, 0xF6));
    QCOMPARE(track.pixel(7, 1), qRgb(0xFF, 0xFF, 0xFF));
    QCOMPARE(track.pixel(14, 4), qRgb(0xF5, 0xF7, 0xF7));
    QCOMPARE(fill.pixel(2, 8), qRgb(0x6C, 0xAF, 0x60));
    QCOMPARE(fill.pixel(13, 6), qRgb(0x87, 0xC0, 0x6E));
    QCOMPARE(fill.pixel(14, 6), qRgb(0xDB, 0xEC, 0xBC));
    // One step of blue less than column 14 (0xBB against 0xBC): the picture is not symmetrical, so
    // drawing it mirrored would be noticed.
    QCOMPARE(fill.pixel(1, 6), qRgb(0xDB, 0xEC, 0xBB));
    QCOMPARE(fill.pixel(15, 11), qRgb(0xFF, 0xFF, 0xFF));
    QCOMPARE(fill.pixel(5, 10), qRgb(0xA3, 0xE5, 0x99));
}

void tst_ProgressBar::fillWidth_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("expected");
    // 50 / 100 × 65 = 32.5. A half goes to the even neighbour, whereas qRound would give 33.
    QTest::newRow("half, 32.5 to the even 32") << 50.0 << 100.0 << 32;
    QTest::newRow("7: 4.55 to 5") << 7.0 << 100.0 << 5;
    QTest::newRow("6: 3.9 to 4") << 6.0 << 100.0 << 4;
    QTest::newRow("full") << 100.0 << 100.0 << 65;
    // A maximum of 0 cannot be divided by; it counts as a full bar whatever the value is.
    QTest::newRow("Max 0 fills") << 30.0 << 0.0 << 65;
    QTest::newRow("nothing") << 0.0 << 100.0 << 0;
}

void tst_ProgressBar::fillWidth()
{
    QFETCH(double, value);
    QFETCH(double, max);
    QFETCH(int, expected);
    QCOMPARE(ProgressBarDrawing::fillWidth(value, max, 65), expected);
}

void tst_ProgressBar::drawnColumns_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("max");
    QTest::addColumn<QList<Column>>("columns");

    // The fill is 32 wide and so covers columns 0 to 31. Its first two columns are source 0 and 1,
    // its last two 14 and 15, with the stretched middle between them. The track goes on at column
    // 32 with its source column 2, not with its left edge.
    QTest::newRow("50 of 100") << 50.0 << 100.0
                               << QList<Column>{ { 0, Fill, 0 }, { 1, Fill, 1 }, { 2, Fill, 2 },
                                      { 29, Fill, 13 }, { 30, Fill, 14 }, { 31, Fill, 15 },
                                      { 32, Track, 2 }, { 62, Track, 13 }, { 63, Track, 14 },
                                      { 64, Track, 15 } };
    // Three parts, the middle one pixel wide.
    QTest::newRow("7 of 100") << 7.0 << 100.0
                              << QList<Column>{ { 0, Fill, 0 }, { 1, Fill, 1 }, { 2, Fill, 2 },
                                     { 3, Fill, 14 }, { 4, Fill, 15 }, { 5, Track, 2 } };
    // The first four columns of the fill picture, unstretched: no right cap.
    QTest::newRow("6 of 100") << 6.0 << 100.0
                              << QList<Column>{ { 0, Fill, 0 }, { 1, Fill, 1 }, { 2, Fill, 2 },
                                     { 3, Fill, 3 }, { 4, Track, 2 } };
    QTest::newRow("Max 0") << 10.0 << 0.0
                           << QList<Column>{ { 0, Fill, 0 }, { 1, Fill, 1 }, { 40, Fill, 7 },
                                  { 63, Fill, 14 }, { 64, Fill, 15 } };
    QTest::newRow("nothing: the track only")
        << 0.0 << 100.0
        << QList<Column>{ { 0, Track, 0 }, { 1, Track, 1 }, { 2, Track, 2 }, { 33, Track, 9 },
               { 62, Track, 13 }, { 63, Track, 14 }, { 64, Track, 15 } };
}

void tst_ProgressBar::drawnColumns()
{
    QFETCH(double, value);
    QFETCH(double, max);
    QFETCH(QList<Column>, columns);
    const QImage bar = ProgressBarDrawing::draw(value, max, 65);
    QCOMPARE(bar.size(), QSize(65, 12));
    for (const Column &column : columns)
        QVERIFY2(columnIs(bar, column.x, column.source, column.sourceX),
            qPrintable(QStringLiteral("column %1").arg(column.x)));
}

void tst_ProgressBar::valueStaysWithinMax()
{
    ProgressBar bar;
    bar.setGeometry(0, 0, 65, 12);
    QSignalSpy valueSpy(&bar, &ProgressBar::valueChanged);
    QSignalSpy maxSpy(&bar, &ProgressBar::maxChanged);
    QCOMPARE(bar.value(), 0.0);
    QCOMPARE(bar.max(), 100.0);

    bar.setValue(150);
    QCOMPARE(bar.value(), 100.0);
    QVERIFY(columnIs(bar.picture(), 64, Fill, 15));
    bar.setValue(-3);
    QCOMPARE(bar.value(), 0.0);
    QVERIFY(columnIs(bar.picture(), 0, Track, 0));
    // NaN compares false with every number, so a limit made of plain comparisons could let it
    // through; it has to end up as 0.
    bar.setValue(qQNaN());
    QCOMPARE(bar.value(), 0.0);
    bar.setValue(50);
    // Lowering the maximum pulls the value down with it, from 50 to 40, and 40 of 40 is a full
    // bar.
    bar.setMax(40);
    QCOMPARE(bar.value(), 40.0);
    QCOMPARE(bar.max(), 40.0);
    QVERIFY(columnIs(bar.picture(), 64, Fill, 15));
    // The value can only be 0 now, yet the bar is drawn full, by the rule for a maximum of 0.
    bar.setMax(0);
    QCOMPARE(bar.value(), 0.0);
    QVERIFY(columnIs(bar.picture(), 64, Fill, 15));
    // Equal to the four setValue calls, not to the changes in value: that went to 100, 0, 50, 40
    // and 0, which is five.
    QCOMPARE(valueSpy.size(), 4);
    QCOMPARE(maxSpy.size(), 2);
}

void tst_ProgressBar::alwaysTwelvePixelsHigh()
{
    QWidget host;
    // The host owns the bar and deletes it.
    auto *bar = new ProgressBar(&host);
    // Asks for 30 pixels of height, and the resize below for 3: too much and too little both have
    // to give 12, while the width is taken as asked.
    bar->setGeometry(8, 56, 65, 30);
    QCOMPARE(bar->height(), 12);
    QCOMPARE(bar->width(), 65);
    bar->resize(100, 3);
    host.show();
    QCOMPARE(bar->size(), QSize(100, 12));
    QCOMPARE(bar->picture().size(), QSize(100, 12));
    // Slightly rounded: the corner pixel is cut away.
    QVERIFY(!bar->mask().contains(QPoint(0, 0)));
    QVERIFY(bar->mask().contains(QPoint(1, 0)));
    QVERIFY(bar->mask().contains(QPoint(0, 1)));
    // The last pixel at the new width of 100. A mask still cut for the earlier 65 would not
    // contain it.
    QVERIFY(bar->mask().contains(QPoint(99, 11)));
}

void tst_ProgressBar::showsWhatItDrew()
{
    ProgressBar bar;
    bar.resize(65, 12);
    bar.setValue(7);
    // RGB32 has no transparency, so the grabbed pixels can be compared directly with the drawn
    // ones.
    const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = ProgressBarDrawing::draw(7, 100, 65);
    // on a scaled screen each drawn pixel covers a square of device pixels
    const int scale = qRound(shown.devicePixelRatio());
    QCOMPARE(shown.size(), drawn.size() * scale);
    // Rows start at 1 because row 0 contains the corner that the mask cuts away. With a scale of
    // 2, drawn pixel (3, 5) is looked up at (6, 10), the top left of its square.
    for (int x = 0; x < 65; ++x)
        for (int y = 1; y < 12; ++y)
            QCOMPARE(shown.pixel(x * scale, y * scale), drawn.pixel(x, y));
}

// Widgets need a full QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(tst_ProgressBar)
#include "tst_progressbar.moc"
