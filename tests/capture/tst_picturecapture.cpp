/*
 * Captures a held picture into a fresh temporary folder and checks the file's name, its bytes and
 * the counter in set.ini. init() rebuilds the folder, settings and ini file for each test and data
 * row, and newCapture() joins them with a fixed clock and a small sample image. Tests set the
 * naming rule and its options, call capture(), then read the result through pictures() and
 * storedCounter(). The failure cases check that nothing is left in the folder and that a running
 * number is still used up.
 */
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "capture/PictureCapture.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The picture held by Pic1 written into the picture folder under a name by the picture rule.
class tst_PictureCapture final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesThePictureByTheRule_data();
    void namesThePictureByTheRule();
    void writesBmpDataInTheBitmapsOwnDepth_data();
    void writesBmpDataInTheBitmapsOwnDepth();
    void aPictureNeverReplacesAnEarlierFile();
    void aPictureThatCannotBeWrittenStillUsesUpItsNumber_data();
    void aPictureThatCannotBeWrittenStillUsesUpItsNumber();
    void aStoredCounterNamesThePicture_data();
    void aStoredCounterNamesThePicture();
    void aPictureCutShortByTheFileSizeLimitLeavesNothing();

private:
    // The clock stands still, so names made from the capture time are known in advance and two
    // captures ask for the same name. The locale decides how date and time are written in that
    // name.
    std::unique_ptr<PictureCapture> newCapture(
        const QString &dateFormatLocale = QStringLiteral("sv_SE"));
    QStringList pictures() const;
    // Gives "(none)" when set.ini holds no counter, which tells a counter that was never written
    // from one holding a number.
    QString storedCounter() const;
    static QImage sample(QImage::Format format = QImage::Format_RGB32);

    // Held by pointer so that init() can replace it: the old directory is removed with its
    // pictures, and no data row meets the files of an earlier one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pictureFolder;
    std::unique_ptr<SettingsRecord> m_settings;
    std::unique_ptr<IniFile> m_ini;
};

void tst_PictureCapture::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pictureFolder = m_dir->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(m_pictureFolder));
    m_settings = std::make_unique<SettingsRecord>();
    m_settings->setText(Setting::PictureFolder, m_pictureFolder);
    m_ini = std::make_unique<IniFile>(m_dir->filePath(QStringLiteral("set.ini")));
}

std::unique_ptr<PictureCapture> tst_PictureCapture::newCapture(const QString &dateFormatLocale)
{
    CaptureClock clock;
    clock.now = [] { return QDateTime(QDate(2013, 10, 16), QTime(9, 5, 3)); };
    // The locale name is captured by value because the function outlives this call's argument.
    clock.locale = [dateFormatLocale] { return QLocale(dateFormatLocale); };
    auto capture = std::make_unique<PictureCapture>(*m_settings, *m_ini, clock);
    // A picture is in place from the start; tests that need another one, or none, call
    // setPicture() again before capturing.
    capture->setPicture(sample());
    return capture;
}

QStringList tst_PictureCapture::pictures() const
{
    // Hidden entries are listed too, so a stray ".jpg" or a hidden leftover counts as a file.
    // Sorting by name gives the comparisons a fixed order.
    return QDir(m_pictureFolder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QString tst_PictureCapture::storedCounter() const
{
    return m_ini->readText(
        QStringLiteral("useNumUpto"), QStringLiteral("upto"), QStringLiteral("(none)"));
}

QImage tst_PictureCapture::sample(QImage::Format format)
{
    // Drawn in RGB32 first because setPixel() takes a palette index, not a colour, in indexed
    // images. The largest values are 6 * 30 = 180 and 4 * 50 = 200, so no channel overflows, and
    // neighbouring pixels differ enough to show swapped rows or columns.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 50, 200));
    }
    return image.convertToFormat(format);
}

void tst_PictureCapture::namesThePictureByTheRule_data()
{
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text5");
    QTest::addColumn<QString>("namePattern");

    const int time = int(PictureRule::CaptureTime);
    const int random = int(PictureRule::Random);
    QTest::newRow("capture time") << time << "sv_SE"
                                  << "7"
                                  << "^2013-10-16 09-05-03\\.jpg$";
    // A slash would be read as a folder separator. The date 10/16/13 loses its slashes and becomes
    // 101613, while the colons of the time turn into hyphens.
    QTest::newRow("capture time with slashes stays in the folder") << time << "en_US"
                                                                   << "7"
                                                                   << "^101613 9-05-03 AM\\.jpg$";
    QTest::newRow("random") << random << "sv_SE"
                            << "7"
                            << "^[0-9a-z]{7}\\.jpg$";
    // an empty name would be the hidden ".jpg": the capture time names it
    QTest::newRow("random of length 0, named by time") << random << "sv_SE"
                                                       << "0"
                                                       << "^2013-10-16 09-05-03\\.jpg$";
    QTest::newRow("random, not a number, named by time") << random << "sv_SE"
                                                         << "seven"
                                                         << "^2013-10-16 09-05-03\\.jpg$";
    QTest::newRow("random of negative length, named by time") << random << "sv_SE"
                                                              << "-5"
                                                              << "^2013-10-16 09-05-03\\.jpg$";
    // 251 characters and the four of ".jpg" make 255, the usual limit for a file name on Linux
    // file systems.
    QTest::newRow("random of length 100000, the longest name") << random << "sv_SE"
                                                               << "100000"
                                                               << "^[0-9a-z]{251}\\.jpg$";
    QTest::newRow("random of length 12") << random << "sv_SE"
                                         << "12"
                                         << "^[0-9a-z]{12}\\.jpg$";
}

void tst_PictureCapture::namesThePictureByTheRule()
{
    QFETCH(int, rule);
    QFETCH(QString, locale);
    QFETCH(QString, text5);
    QFETCH(QString, namePattern);

    m_settings->setCode(Setting::PictureRule, rule);
    m_settings->setText(Setting::RandomNameLength, text5);
    QVERIFY(newCapture(locale)->capture());

    const QStringList names = pictures();
    QCOMPARE(names.size(), 1);
    QVERIFY2(
        QRegularExpression(namePattern).match(names.first()).hasMatch(), qPrintable(names.first()));
    // Neither the time rule nor the random rule may touch the running number.
    QCOMPARE(storedCounter(), QStringLiteral("(none)"));
}

void tst_PictureCapture::writesBmpDataInTheBitmapsOwnDepth_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bitsPerPixel");

    QTest::newRow("true colour") << int(QImage::Format_RGB32) << 32;
    QTest::newRow("with alpha") << int(QImage::Format_ARGB32) << 32;
    QTest::newRow("premultiplied alpha") << int(QImage::Format_ARGB32_Premultiplied) << 32;
    // A picture of 24 bits a pixel is expected as 32 in the file; the palette and monochrome rows
    // keep their 8 and 1.
    QTest::newRow("three bytes a pixel") << int(QImage::Format_RGB888) << 32;
    QTest::newRow("8-bit palette") << int(QImage::Format_Indexed8) << 8;
    QTest::newRow("monochrome") << int(QImage::Format_Mono) << 1;
}

void tst_PictureCapture::writesBmpDataInTheBitmapsOwnDepth()
{
    QFETCH(int, format);
    QFETCH(int, bitsPerPixel);

    m_settings->setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    // The length of this text sets the width of the number: five characters make the first name
    // 00001, the file opened below.
    m_settings->setText(Setting::RunningNumberLast, QStringLiteral("99999"));
    const auto capture = newCapture();
    capture->setPicture(sample(QImage::Format(format)));
    QVERIFY(capture->capture());

    QFile file(m_pictureFolder + QStringLiteral("/00001.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The two bytes at offset 28 follow the 14-byte file header and the first 14 bytes of the
    // information header. The low byte comes first, so 32 is stored as 32, 0.
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("BM"));
    // the bit count of the bitmap information header
    QCOMPARE(int(quint8(bytes.at(28))) | int(quint8(bytes.at(29))) << 8, bitsPerPixel);
    // readAll() left the position at the end of the file, where the reader would find nothing.
    file.seek(0);
    QImageReader reader(&file);
    QCOMPARE(reader.format(), QByteArray("bmp"));
    const QImage written = reader.read();
    // Both sides are brought to RGB32 because the reader may choose another in-memory format than
    // the sample had; what counts is the colour of the pixels.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32),
        sample(QImage::Format(format)).convertToFormat(QImage::Format_RGB32));
}

void tst_PictureCapture::aPictureNeverReplacesAnEarlierFile()
{
    m_settings->setCode(Setting::PictureRule, int(PictureRule::CaptureTime));
    const auto capture = newCapture();
    // With the clock standing still, both captures want "2013-10-16 09-05-03.jpg"; the second must
    // move to a name with "(1)".
    QVERIFY(capture->capture());
    QVERIFY(capture->capture());

    // and a counter that set.ini could not keep still gives each picture a number of its own,
    // passing over the numbers whose pictures are there
    m_settings->setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    // The folder of this path does not exist, so the counter cannot be stored. The next capture
    // object is made after the replacement, so that it is built on this ini file.
    m_ini = std::make_unique<IniFile>(m_dir->filePath(QStringLiteral("no folder/set.ini")));
    const auto unsaved = newCapture();
    QVERIFY(unsaved->capture());
    QVERIFY(unsaved->capture());

    // In name order "(" comes before ".", so the copy "(1).jpg" stands ahead of the first picture.
    QCOMPARE(pictures(),
        QStringList(
            { "00001.jpg", "00002.jpg", "2013-10-16 09-05-03(1).jpg", "2013-10-16 09-05-03.jpg" }));
}

void tst_PictureCapture::aPictureThatCannotBeWrittenStillUsesUpItsNumber_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QString>("folder");

    QTest::newRow("empty holder") << false << "pictures";
    // a file stands where the folder would have to be made
    QTest::newRow("folder that cannot be made") << true << "blocked/pictures";
}

void tst_PictureCapture::aPictureThatCannotBeWrittenStillUsesUpItsNumber()
{
    QFETCH(bool, withPicture);
    QFETCH(QString, folder);

    m_settings->setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    // Three characters, so the numbers here are three digits wide: 001, then 002.
    m_settings->setText(Setting::RunningNumberLast, QStringLiteral("999"));
    QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("blocked")), "a file"));
    m_settings->setText(Setting::PictureFolder, m_dir->filePath(folder));
    const auto capture = newCapture();
    // A null image empties the holder that newCapture() had filled.
    if (!withPicture)
        capture->setPicture(QImage());

    QVERIFY(!capture->capture());
    // The failed capture spent 001, so the next name is 002 although no file exists. Handing 001
    // out again would mean that the counter is moved only after a successful write.
    QCOMPARE(capture->chooseName(), QStringLiteral("002"));
    // In the blocked row this also shows that the picture was not put into the usual folder
    // instead.
    QVERIFY(pictures().isEmpty());
}

void tst_PictureCapture::aStoredCounterNamesThePicture_data()
{
    QTest::addColumn<QString>("upto");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("next");

    // The step to 2147483648 must not wrap round to a negative number.
    QTest::newRow("past 32 bits goes on") << "2147483647"
                                          << "2147483647.jpg"
                                          << "2147483648";
    QTest::newRow("negative starts again from 1") << "-5"
                                                  << "00001.jpg"
                                                  << "00002";
    // a counter edited by hand must not hide the picture or pass it as an option
    QTest::newRow("a dot in front") << ".7"
                                    << "7.jpg"
                                    << "00002";
    // The sign is dropped for the file name, but the next number is worked out from the stored
    // text. "-rf" counts as 0, so 00001 follows, whereas ".7" gives 0.7 + 1 = 1.7, rounded to
    // 00002.
    QTest::newRow("an option") << "-rf"
                               << "rf.jpg"
                               << "00001";
    // Once the dots are taken away no name is left, so the capture time stands in.
    QTest::newRow("dots alone, named by time") << ".."
                                               << "2013-10-16 09-05-03.jpg"
                                               << "00001";
}

void tst_PictureCapture::aStoredCounterNamesThePicture()
{
    QFETCH(QString, upto);
    QFETCH(QString, fileName);
    QFETCH(QString, next);

    QVERIFY(m_ini->writeText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), upto));
    // No width is set here, so the five digits expected of the next number come from the default
    // in SettingsRecord.
    m_settings->setCode(Setting::PictureRule, int(PictureRule::RunningNumber));

    QVERIFY(newCapture()->capture());
    QCOMPARE(pictures(), QStringList{ fileName });
    QCOMPARE(storedCounter(), next);
}

// As a full disk does: the system takes the first part of the gathered write and refuses the rest.
void tst_PictureCapture::aPictureCutShortByTheFileSizeLimitLeavesNothing()
{
    m_settings->setCode(Setting::PictureRule, int(PictureRule::CaptureTime));
    const auto capture = newCapture();
    // At four bytes a pixel this makes 4,000,000 bytes of picture data, well past the limit of
    // 1,048,576 used below, so the write is cut in the middle.
    QImage large(1000, 1000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    capture->setPicture(large);

    // The callback turns a reported success into 1 and a reported failure into 0, so the expected
    // 0 means that capture() noticed the short write.
    QCOMPARE(
        exitCodeUnderFileSizeLimit(1 << 20, [&capture] { return capture->capture() ? 1 : 0; }), 0);
    // QDir::System adds special entries such as broken links, so a leftover of that kind would
    // show up as well.
    QCOMPARE(QDir(m_pictureFolder)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());

    // without the limit the same picture is written whole
    QVERIFY(capture->capture());
    // The plain name without "(1)" confirms that the failed attempt left nothing in its way. The
    // format is given because the suffix does not match the data.
    QCOMPARE(QImage(m_pictureFolder + QStringLiteral("/2013-10-16 09-05-03.jpg"), "BMP"), large);
}

QTEST_MAIN(tst_PictureCapture)
#include "tst_picturecapture.moc"
