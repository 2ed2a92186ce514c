/*
 * Offers DroppedData sets of media types with their bytes and checks the clipboard formats it
 * reports, the picture and text it delivers, and how often it reads the source. A row's offer goes
 * into a mime data object that counts reads, DroppedData is built on that object, and its answers
 * are compared with the row's other columns. One sample picture, made before the rows are built,
 * supplies both the encoded image bytes and the pixel that a decoded picture must match.
 */
#include "capture/DroppedData.h"

#include <QBuffer>
#include <QMimeData>
#include <QTest>
#include <QUrl>

// What X11 drag sources offer, read as the Windows clipboard formats that drop handling asks
// for.
class tst_DroppedData final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapsMediaTypesToClipboardFormats_data();
    void mapsMediaTypesToClipboardFormats();

private:
    static QByteArray encoded(const QImage &image, const char *format);

    QImage m_picture;
};

// A drop that counts how often each of its types is read.
class CountingMimeData final : public QMimeData
{
public:
    // Mutable because retrieveData, where the counting happens, is const. A type that was not read
    // has no entry here.
    mutable QHash<QString, int> reads;

protected:
    QVariant retrieveData(const QString &type, QMetaType preferred) const override
    {
        // QMimeData's data(), text() and imageData() all come through here, so a read is counted
        // whichever of them asks; listing the formats is not counted.
        ++reads[type];
        return QMimeData::retrieveData(type, preferred);
    }
};

// The formats a row offers, and what comes of them.
using Offer = QList<QPair<QString, QByteArray>>;
// The alias keeps the comma of the template arguments out of the macro, which would take it as the
// start of a second argument.
Q_DECLARE_METATYPE(Offer)

QByteArray tst_DroppedData::encoded(const QImage &image, const char *format)
{
    // The buffer writes straight into this array, so it is complete as soon as save() returns.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

void tst_DroppedData::initTestCase()
{
    // One flat colour, so a single pixel stands for the whole picture; the pixel compared later,
    // (3, 2), lies inside 6 by 4.
    m_picture = QImage(6, 4, QImage::Format_RGB32);
    m_picture.fill(qRgb(10, 120, 240));
}

void tst_DroppedData::mapsMediaTypesToClipboardFormats_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<bool>("readablePicture");
    QTest::addColumn<QString>("text");

    const QByteArray png = encoded(m_picture, "PNG");
    const QByteArray jpeg = encoded(m_picture, "JPEG");
    const QByteArray webAddress("https://example.org/cat.png");
    const int cfText = int(ClipboardFormat::CF_TEXT);
    const int cfBitmap = int(ClipboardFormat::CF_BITMAP);
    const int cfMetafile = int(ClipboardFormat::CF_METAFILEPICT);
    const int cfDib = int(ClipboardFormat::CF_DIB);
    const int cfEnhMetafile = int(ClipboardFormat::CF_ENHMETAFILE);

    QTest::newRow("plain text") << Offer{ { "text/plain", "hello" } } << QList<int>{ cfText }
                                << false << "hello";
    QTest::newRow("UTF-8 text only")
        << Offer{ { "text/plain;charset=utf-8", "gr\xC3\xBC\xC3\x9F" } } << QList<int>{ cfText }
        << false << QStringLiteral("gr\u00FC\u00DF");
    // The text equals the address in the URI list, yet it stays on offer: the address is no local
    // file.
    QTest::newRow("firefox picture")
        << Offer{ { "image/png", png }, { "image/jpeg", jpeg },
               { "application/x-moz-nativeimage", QByteArray() }, { "text/uri-list", webAddress },
               { "text/html", "<img src=\"" + webAddress + "\">" }, { "text/plain", webAddress } }
        << QList<int>{ cfText, cfBitmap, cfDib } << true << QString::fromLatin1(webAddress);
    // The marker type alone announces CF_BITMAP but not CF_DIB, and no picture can be read from
    // it.
    QTest::newRow("firefox marker without a picture")
        << Offer{ { "application/x-moz-nativeimage", QByteArray() } } << QList<int>{ cfBitmap }
        << false << "";
    // An octet stream is judged by its bytes, here a PNG. The URI list alone does not count as
    // text.
    QTest::newRow("chromium picture: file bytes only")
        << Offer{ { "application/octet-stream", png }, { "text/uri-list", webAddress } }
        << QList<int>{ cfBitmap, cfDib } << true << "";
    QTest::newRow("octet stream that is no picture")
        << Offer{ { "application/octet-stream", "PK\x03\x04 not a picture" } } << QList<int>{}
        << false << "";
    // A named image type is offered without regard to its content, so the failure shows only when
    // the picture is asked for.
    QTest::newRow("a picture Qt cannot decode")
        << Offer{ { "image/png", "broken" } } << QList<int>{ cfBitmap, cfDib } << false << "";
    // Twenty bytes are the 12-byte end chunk of a PNG and the last 8 bytes of the chunk before it.
    const QByteArray cutPng = png.left(png.size() - 20);
    QTest::newRow("a cut picture under many types")
        << Offer{ { "image/png", cutPng }, { "image/bmp", cutPng }, { "image/jpeg", cutPng },
               { "image/gif", cutPng }, { "image/x-portable-pixmap", cutPng } }
        << QList<int>{ cfBitmap, cfDib } << false << "";
    // The cut PNG must not end the search: the complete BMP still yields the picture.
    QTest::newRow("best form cut: the next form")
        << Offer{ { "image/bmp", encoded(m_picture, "BMP") }, { "image/png", cutPng } }
        << QList<int>{ cfBitmap, cfDib } << true << "";
    QTest::newRow("bmp") << Offer{ { "image/bmp", encoded(m_picture, "BMP") } }
                         << QList<int>{ cfBitmap, cfDib } << true << "";
    QTest::newRow("metafile") << Offer{ { "image/x-wmf", "wmf" } } << QList<int>{ cfMetafile }
                              << false << "";
    QTest::newRow("enhanced metafile")
        << Offer{ { "image/x-emf", "emf" } } << QList<int>{ cfEnhMetafile } << false << "";
    // The first URL matches the first text line only after decoding: a%20b.txt becomes "a b.txt".
    // The differing line ends must not matter either.
    QTest::newRow("files with a text copy of their paths")
        << Offer{ { "text/uri-list", "file:///home/u/a%20b.txt\r\nfile:///home/u/c.png\r\n" },
               { "text/plain", "/home/u/a b.txt\n/home/u/c.png" } }
        << QList<int>{} << false << "";
    // Here the text repeats the URL undecoded, which has to be recognised as well.
    QTest::newRow("files with a text copy of their URLs")
        << Offer{ { "text/uri-list", "file:///home/u/a%20b.txt\r\n" },
               { "text/plain", "file:///home/u/a%20b.txt\n" } }
        << QList<int>{} << false << "";
    // a web page can set both; the check must not take quadratic time
    QByteArray manyUrls;
    QByteArray manyPaths;
    for (int file = 0; file < 50000; ++file) {
        const QByteArray path = "/home/u/pictures/" + QByteArray::number(file) + ".png";
        manyUrls += "file://" + path + "\r\n";
        manyPaths += path + '\n';
    }
    QTest::newRow("50,000 files with a text copy of their paths")
        << Offer{ { "text/uri-list", manyUrls }, { "text/plain", manyPaths } } << QList<int>{}
        << false << "";
    // One line without a matching file brings back the whole text, all 50,001 lines, not just the
    // odd one.
    QTest::newRow("50,000 files with a text that names one more")
        << Offer{ { "text/uri-list", manyUrls },
               { "text/plain", manyPaths + "/home/u/pictures/other.png\n" } }
        << QList<int>{ cfText } << false
        << QString::fromUtf8(manyPaths + "/home/u/pictures/other.png\n");
    QTest::newRow("file list only")
        << Offer{ { "text/uri-list", "file:///home/u/a.txt\r\n" } } << QList<int>{} << false << "";
    QTest::newRow("web address from an address bar")
        << Offer{ { "text/uri-list", webAddress }, { "text/plain", webAddress } }
        << QList<int>{ cfText } << false << QString::fromLatin1(webAddress);
    QTest::newRow("text beside a file that is not its path")
        << Offer{ { "text/uri-list", "file:///home/u/a.txt\r\n" }, { "text/plain", "a note" } }
        << QList<int>{ cfText } << false << "a note";
    QTest::newRow("html only") << Offer{ { "text/html", "<b>bold</b>" } } << QList<int>{} << false
                               << "";
    QTest::newRow("nothing") << Offer{} << QList<int>{} << false << "";
    // the pipeline tells a text that never came from no text by the offer
    QTest::newRow("text offered, none delivered")
        << Offer{ { "text/plain", QByteArray() } } << QList<int>{ cfText } << false << "";
    // The UTF-8 form wins although the plain one is set first.
    QTest::newRow("UTF-8 text preferred")
        << Offer{ { "text/plain", "plain" }, { "text/plain;charset=utf-8", "utf" } }
        << QList<int>{ cfText } << false << "utf";
}

void tst_DroppedData::mapsMediaTypesToClipboardFormats()
{
    QFETCH(Offer, offer);
    QFETCH(QList<int>, offered);
    QFETCH(bool, readablePicture);
    QFETCH(QString, text);

    CountingMimeData data;
    for (const auto &[type, bytes] : offer)
        data.setData(type, bytes);
    const DroppedData drop(data);

    // Checked in both directions: a format missing from the row's list must not be offered, so an
    // empty list means none of these five.
    for (const ClipboardFormat format :
        { ClipboardFormat::CF_TEXT, ClipboardFormat::CF_BITMAP, ClipboardFormat::CF_METAFILEPICT,
            ClipboardFormat::CF_DIB, ClipboardFormat::CF_ENHMETAFILE }) {
        QVERIFY2(drop.offers(format) == offered.contains(int(format)),
            qPrintable(QString::number(int(format))));
    }
    const QImage picture = drop.picture();
    QCOMPARE(!picture.isNull(), readablePicture);
    // A null picture has no pixels to compare.
    if (readablePicture)
        QCOMPARE(picture.pixel(3, 2), m_picture.pixel(3, 2));
    QCOMPARE(drop.text(), text.toUtf8());
    // asked again, as the drop handling does: nothing is read a second time
    for (int again = 0; again < 2; ++again) {
        // The answers are dropped; only the read counts matter here.
        drop.offers(ClipboardFormat::CF_TEXT);
        drop.offers(ClipboardFormat::CF_DIB);
        drop.text();
    }
    // The counts cover everything since DroppedData was built. An unread type has no entry and
    // passes; a second read gives 2 and fails.
    for (auto read = data.reads.cbegin(); read != data.reads.cend(); ++read)
        QVERIFY2(read.value() == 1, qPrintable(read.key()));
}

QTEST_MAIN(tst_DroppedData)
#include "tst_droppeddata.moc"
