/*
 * Checks the functions that turn numbers, text and random draws into picture names, and the
 * counter kept in set.ini. RunningNumber::take() is the centre: it returns the name for the
 * present picture, passes over numbers already used in the given folder, and writes the following
 * number back to the ini file. The tests therefore check the returned name and the stored text
 * together. One temporary directory serves the whole run, so tests keep apart by using their own
 * ini file names and a new picture folder from each pictureFolder() call.
 */
#include "TestFiles.h"
#include "capture/PictureNames.h"
#include "capture/RunningNumber.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The picture naming rules: the running number kept in set.ini, its formatting, and random
// names.
class tst_PictureNames final : public QObject
{
    Q_OBJECT

private slots:
    void MyFormat_data();
    void MyFormat();
    void Trim0_data();
    void Trim0();
    void randomNameHasItsLengthAndAlphabet_data();
    void randomNameHasItsLengthAndAlphabet();
    void randomNameUsesEveryCharacterAboutEqually();
    void randomNameFollowsItsSeed();
    void GetRndNameReadsItsLength_data();
    void GetRndNameReadsItsLength();
    void GetRndNameDiffersWithinOneSecond();
    void runningNumber_data();
    void runningNumber();
    void runningNumberGoesOnAcrossTakes();
    void afterEachTakeTheFileHoldsTheNextNumber();
    void aPowerCutPassesOverNumbersWhosePicturesAreSaved();
    void aNumberChangedByHandIsFollowed();

private:
    // A picture folder of its own for the running test, holding files of these names.
    QString pictureFolder(const QStringList &files = {});

    QTemporaryDir m_dir;
    // Goes into the folder name and is never reset, so no call meets the files of an earlier one.
    int m_folders = 0;
};

// The counter is raised before use, so the first folder is "pictures1". Failures end the run
// through qFatal() because QVERIFY returns without a value and cannot stand in a function that
// returns one.
QString tst_PictureNames::pictureFolder(const QStringList &files)
{
    const QString folder = m_dir.filePath(QStringLiteral("pictures%1").arg(++m_folders));
    if (!QDir().mkpath(folder))
        qFatal("cannot make the picture folder");
    for (const QString &name : files) {
        if (!TestFiles::write(folder + u'/' + name, "picture"))
            qFatal("cannot write the fixture");
    }
    return folder;
}

void tst_PictureNames::MyFormat_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("d_len");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded to five") << 2 << 5 << "00002";
    QTest::newRow("padded to three") << 10 << 3 << "010";
    // The width is a minimum: a longer number is never cut, as that would give two numbers the
    // same name.
    QTest::newRow("wider number is whole") << 100000 << 5 << "100000";
    QTest::newRow("no width, no zeros") << 8 << 0 << "8";
    QTest::newRow("negative width") << 8 << -3 << "8";
    // Padding counts the characters of the finished text. "-4" has two, so three zeros are put in
    // front and the sign ends up inside.
    QTest::newRow("zeros go before the minus sign") << -4 << 5 << "000-4";
    // Ten digits and two zeros; the largest int must pass through the padding without overflow.
    QTest::newRow("largest int") << 2147483647 << 12 << "002147483647";
}

void tst_PictureNames::MyFormat()
{
    QFETCH(int, num);
    QFETCH(int, d_len);
    QFETCH(QString, text);
    // The leading colons are needed because the test method of the same name hides the free
    // function.
    QCOMPARE(::MyFormat(num, d_len), text);
}

void tst_PictureNames::Trim0_data()
{
    QTest::addColumn<QString>("sName");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("no NUL") << "00012"
                            << "00012";
    // QStringLiteral keeps the text behind the NUL. A plain literal would be read only up to the
    // first NUL, and the row would no longer test the cut.
    QTest::newRow("cut at the first NUL") << QStringLiteral("12\0ab\0c") << "12";
    QTest::newRow("NUL first") << QStringLiteral("\0x") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_PictureNames::Trim0()
{
    QFETCH(QString, sName);
    QFETCH(QString, trimmed);
    QCOMPARE(::Trim0(sName), trimmed);
}

void tst_PictureNames::randomNameHasItsLengthAndAlphabet_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("seven") << 7 << 7;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("long") << 300 << 300;
    QTest::newRow("zero is empty") << 0 << 0;
    QTest::newRow("negative is empty") << -5 << 0;
}

void tst_PictureNames::randomNameHasItsLengthAndAlphabet()
{
    QFETCH(int, length);
    QFETCH(int, expectedLength);

    // The seed is fixed, so a failure comes back with the same name on the next run.
    const QString name = randomName(length, 12345);
    QCOMPARE(name.size(), expectedLength);
    // The star lets the empty names of the zero and negative rows pass.
    static const QRegularExpression alphabet(QStringLiteral("^[0-9a-z]*$"));
    QVERIFY2(alphabet.match(name).hasMatch(), qPrintable(name));
}

void tst_PictureNames::randomNameUsesEveryCharacterAboutEqually()
{
    // One long name stands for 72,000 draws, 2000 for each of the 36 characters. With the fixed
    // seed the counts are the same on each run, so the test cannot fail by chance now and then.
    const int draws = 36 * 2000;
    const QString name = randomName(draws, 99);
    QHash<QChar, int> counts;
    for (const QChar c : name)
        ++counts[c];
    // A character that was never drawn has no entry in the hash, so the loop below would not
    // notice it; this count does.
    QCOMPARE(counts.size(), 36);
    // 2000 expected of each; six standard deviations is about 270
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(it.value() > 1700 && it.value() < 2300, qPrintable(QString(it.key())));
}

void tst_PictureNames::randomNameFollowsItsSeed()
{
    QCOMPARE(randomName(16, 7), randomName(16, 7));
    // Neighbouring seeds must lead to different names, or a seed that changes by one would repeat
    // a name.
    QVERIFY(randomName(16, 7) != randomName(16, 8));
}

void tst_PictureNames::GetRndNameReadsItsLength_data()
{
    QTest::addColumn<QString>("text5");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("logged");

    QTest::newRow("seven") << "7" << 7 << false;
    // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
    QTest::newRow("2.5 to even") << "2.5" << 2 << false;
    QTest::newRow("not a number is empty") << "abc" << 0 << false;
    QTest::newRow("zero is empty") << "0" << 0 << false;
    QTest::newRow("the longest name") << "251" << 251 << false;
    // a length that could never name a file is brought within a name's, not failed on
    QTest::newRow("negative is empty") << "-3" << 0 << true;
    // 251 characters and ".jpg" fill a name of 255, so 252 is the first length to be brought down,
    // with a warning.
    QTest::newRow("past the longest name") << "252" << 251 << true;
    QTest::newRow("100000") << "100000" << 251 << true;
    QTest::newRow("below 16 bits") << "-32769" << 0 << true;
}

void tst_PictureNames::GetRndNameReadsItsLength()
{
    QFETCH(QString, text5);
    QFETCH(int, length);
    QFETCH(bool, logged);

    // The expectation has to be set before the call. Qt Test fails the row if the announced
    // warning does not come, so this also checks that it is given.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^\\[picName\\] text5 .* is outside 0 to 251")));
    // This overload takes the length as text and no seed, unlike the one above with a number and a
    // fixed seed.
    QCOMPARE(randomName(text5).size(), length);
}

// The twenty names are made within moments of each other, so a seed taken from the clock in whole
// seconds would repeat them.
void tst_PictureNames::GetRndNameDiffersWithinOneSecond()
{
    QSet<QString> names;
    for (int i = 0; i < 20; ++i)
        names.insert(randomName(QStringLiteral("12")));
    // A set drops duplicates, so 20 entries mean that no two names were equal. With 36 characters
    // in 12 places an accidental match is practically impossible.
    QCOMPARE(names.size(), 20);
}

void tst_PictureNames::runningNumber_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("logged");

    // Rows append the value and a line end to this start; the row without a section writes no
    // file.
    const QByteArray section("[useNumUpto]\r\nupto=");
    QTest::newRow("no section") << QByteArray() << 5 << QStringList() << "00001"
                                << "00002" << QString();
    QTest::newRow("99999 goes on with six digits") << section + "99999\r\n"
                                                   << 5 << QStringList() << "99999"
                                                   << "100000" << QString();
    // The stored text is used as it stands, so the name is "7" without zeros. The width applies to
    // the number written back, 00008.
    QTest::newRow("changed by hand to 7") << section + "7\r\n"
                                          << 5 << QStringList() << "7"
                                          << "00008" << QString();
    // Text that is no number still names this picture; it counts as 0 for the next one, which
    // becomes 00001.
    QTest::newRow("letters only") << section + "abc\r\n"
                                  << 5 << QStringList() << "abc"
                                  << "00001" << QString();
    // The change of width shows one picture late: 00009 was stored with five digits and is used
    // so, and 010 follows.
    QTest::newRow("three-character end value") << section + "00009\r\n"
                                               << 3 << QStringList() << "00009"
                                               << "010" << QString();
    QTest::newRow("empty end value adds no zeros") << section + "1\r\n"
                                                   << 0 << QStringList() << "1"
                                                   << "2" << QString();
    QTest::newRow("1.5 and one is 2.5, to even") << section + "1.5\r\n"
                                                 << 5 << QStringList() << "1.5"
                                                 << "00002" << QString();
    // The explicit length of 8 takes in the NUL and what follows it: two digits, the NUL, three
    // letters and the line end. Without it the array would stop after "12".
    QTest::newRow("cut at a NUL") << section + QByteArray("12\0xyz\r\n", 8) << 5 << QStringList()
                                  << "12"
                                  << "00013" << QString();
    QTest::newRow("largest of 32 bits") << section + "2147483646\r\n"
                                        << 5 << QStringList() << "2147483646"
                                        << "2147483647" << QString();
    QTest::newRow("past 32 bits goes on") << section + "2147483647\r\n"
                                          << 5 << QStringList() << "2147483647"
                                          << "2147483648" << QString();
    // a number that could never name a picture starts again, and says so
    const QString restart = QStringLiteral("numbering starts again from 1");
    QTest::newRow("negative starts again") << section + "-5\r\n"
                                           << 5 << QStringList() << "00001"
                                           << "00002" << restart;
    // Twenty digits are beyond a 64-bit integer, so there is no next number to count to.
    QTest::newRow("too large to count on starts again") << section + "99999999999999999999\r\n"
                                                        << 5 << QStringList() << "00001"
                                                        << "00002" << restart;
    // The width is brought down to 251, so the stored number is 250 zeros and an 8. The name "7"
    // is not affected, since it was stored before.
    QTest::newRow("width past the longest name")
        << section + "7\r\n"
        << 300 << QStringList() << "7" << QString(250, u'0') + u'8'
        << QStringLiteral("text3 \"300\" is outside 0 to 251");
    // numbers whose pictures are there, whatever their width, copy number or format
    QTest::newRow("numbers in use are passed over")
        << section + "00003\r\n"
        << 5 << QStringList{ "00003.jpg", "4(1).jpg", "00005.png", "7.jpg" } << "00006"
        << "00007" << QString();
    // Number 3 stays free: two names have letters around the digits, one is a hidden file, and
    // 00002 lies below the stored number.
    QTest::newRow("other names are no numbers in use")
        << section + "00003\r\n"
        << 5 << QStringList{ "00003x.jpg", "a00003.jpg", "00002.jpg", ".00003.jpg" } << "00003"
        << "00004" << QString();
    // "abc" is returned although abc.jpg is there, because passing over applies to plain numbers.
    QTest::newRow("a stored name that is no plain number stays")
        << section + "abc\r\n"
        << 5 << QStringList{ "abc.jpg", "0.jpg" } << "abc"
        << "00001" << QString();
}

void tst_PictureNames::runningNumber()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, width);
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, logged);

    // The file is named after the data row, since the directory is shared by the rows.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    if (!ini.isEmpty())
        QVERIFY(TestFiles::write(path, ini));
    const IniFile iniFile(path);
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    // Files in the folder count when a number is taken, not when the next is stored. From 00003
    // with 3, 4 and 5 in use the name is 00006, and 00007 is stored even though 7.jpg exists; the
    // next take would have to pass over it.
    QCOMPARE(RunningNumber(iniFile).take(width, pictureFolder(files)), name);
    QCOMPARE(
        iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString()), stored);
}

void tst_PictureNames::runningNumberGoesOnAcrossTakes()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("across.ini")));
    // The folder stays empty, so no number is passed over and the sequence comes from the ini file
    // alone.
    const QString folder = pictureFolder();
    QCOMPARE(RunningNumber(iniFile).take(5, folder), QStringLiteral("00001"));
    // a new object, as after a restart: the number comes from the file alone
    QCOMPARE(RunningNumber(iniFile).take(5, folder), QStringLiteral("00002"));
    // The width of 3 does not reshape 00003, which the previous take had stored with five digits;
    // it shows in the 004 left in the file.
    QCOMPARE(RunningNumber(iniFile).take(3, folder), QStringLiteral("00003"));
    QCOMPARE(iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString()),
        QStringLiteral("004"));
}

namespace {

QString storedNumber(const IniFile &iniFile)
{
    return iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString());
}

// Field width 5, base 10, filled with zeros: 7 gives 00007.
QString fiveDigits(int number)
{
    return QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

} // namespace

// set.ini means what it says at every moment: the number that the next picture gets.
void tst_PictureNames::afterEachTakeTheFileHoldsTheNextNumber()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("burst.ini")));
    const QString folder = pictureFolder();
    // One object is kept for the whole burst, so a version that gathered its writes until the end
    // would fail the check inside the loop.
    RunningNumber number(iniFile);
    for (int i = 1; i <= 250; ++i) {
        QCOMPARE(number.take(5, folder), fiveDigits(i));
        QCOMPARE(storedNumber(iniFile), fiveDigits(i + 1));
    }
}

// A power cut may lose the writes of set.ini that were not synced, never a saved picture: the
// next start passes over the numbers whose pictures are there.
void tst_PictureNames::aPowerCutPassesOverNumbersWhosePicturesAreSaved()
{
    const QString path = m_dir.filePath(QStringLiteral("powercut.ini"));
    const IniFile iniFile(path);
    const QString folder = pictureFolder();
    {
        // The inner block ends this object before the file is set back, so nothing it still holds
        // can help the one made afterwards.
        RunningNumber beforeTheCut(iniFile);
        for (int i = 1; i <= 3; ++i) {
            const QString name = beforeTheCut.take(5, folder);
            // take() writes no picture itself; the file must exist for its number to count as
            // used.
            QVERIFY(TestFiles::write(folder + u'/' + name + QStringLiteral(".jpg"), "picture"));
        }
    }
    // the file as the last synced write left it
    QVERIFY(TestFiles::write(path, "[useNumUpto]\r\nupto=00002\r\n"));

    // The file says 2, but the pictures 1 to 3 exist, so 2 and 3 are passed over and 4 is
    // returned. The counter then stands at 00005, which the next take uses although no picture 4
    // was written.
    RunningNumber afterTheCut(iniFile);
    QCOMPARE(afterTheCut.take(5, folder), QStringLiteral("00004"));
    QCOMPARE(storedNumber(iniFile), QStringLiteral("00005"));
    QCOMPARE(afterTheCut.take(5, folder), QStringLiteral("00005"));
}

void tst_PictureNames::aNumberChangedByHandIsFollowed()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("edited.ini")));
    const QString folder = pictureFolder();
    RunningNumber number(iniFile);
    QCOMPARE(number.take(5, folder), QStringLiteral("00001"));
    QVERIFY(iniFile.writeText(
        QStringLiteral("useNumUpto"), QStringLiteral("upto"), QStringLiteral("50")));
    // The same object had left 00002 in the file, so it has to read the file again at each take.
    // The edited "50" is used without zeros, then 00051 is stored with width 5, and the take with
    // width 3 returns that and stores 052.
    QCOMPARE(number.take(5, folder), QStringLiteral("50"));
    QCOMPARE(number.take(3, folder), QStringLiteral("00051"));
    QCOMPARE(storedNumber(iniFile), QStringLiteral("052"));
}

// Runs with a QCoreApplication and needs no display, so tests added here must not use widgets or
// other GUI classes that depend on a QGuiApplication.
QTEST_GUILESS_MAIN(tst_PictureNames)
#include "tst_picturenames.moc"
