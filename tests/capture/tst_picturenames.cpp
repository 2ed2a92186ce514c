#include "TestFiles.h"
#include "capture/PictureNames.h"
#include "capture/RunningNumber.h"
#include "settings/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <sys/stat.h>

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
    void oneWriteReservesAHundredNumbers();
    void aCrashSkipsNumbersButReusesNone();
    void aNumberChangedByHandIsFollowed();

private:
    QTemporaryDir m_dir;
};

void tst_PictureNames::MyFormat_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("d_len");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded to five") << 2 << 5 << "00002";
    QTest::newRow("padded to three") << 10 << 3 << "010";
    QTest::newRow("wider number is whole") << 100000 << 5 << "100000";
    QTest::newRow("no width, no zeros") << 8 << 0 << "8";
    QTest::newRow("negative width") << 8 << -3 << "8";
    QTest::newRow("zeros go before the minus sign") << -4 << 5 << "000-4";
    QTest::newRow("largest int") << 2147483647 << 12 << "002147483647";
}

void tst_PictureNames::MyFormat()
{
    QFETCH(int, num);
    QFETCH(int, d_len);
    QFETCH(QString, text);
    QCOMPARE(::MyFormat(num, d_len), text);
}

void tst_PictureNames::Trim0_data()
{
    QTest::addColumn<QString>("sName");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("no NUL") << "00012"
                            << "00012";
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

    const QString name = randomName(length, 12345);
    QCOMPARE(name.size(), expectedLength);
    static const QRegularExpression alphabet(QStringLiteral("^[0-9a-z]*$"));
    QVERIFY2(alphabet.match(name).hasMatch(), qPrintable(name));
}

void tst_PictureNames::randomNameUsesEveryCharacterAboutEqually()
{
    const int draws = 36 * 2000;
    const QString name = randomName(draws, 99);
    QHash<QChar, int> counts;
    for (const QChar c : name)
        ++counts[c];
    QCOMPARE(counts.size(), 36);
    // 2000 expected of each; six standard deviations is about 270
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        QVERIFY2(it.value() > 1700 && it.value() < 2300, qPrintable(QString(it.key())));
}

void tst_PictureNames::randomNameFollowsItsSeed()
{
    QCOMPARE(randomName(16, 7), randomName(16, 7));
    QVERIFY(randomName(16, 7) != randomName(16, 8));
}

void tst_PictureNames::GetRndNameReadsItsLength_data()
{
    QTest::addColumn<QString>("text5");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("logged");

    QTest::newRow("seven") << "7" << 7 << false;
    QTest::newRow("2.5 to even") << "2.5" << 2 << false;
    QTest::newRow("not a number is empty") << "abc" << 0 << false;
    QTest::newRow("zero is empty") << "0" << 0 << false;
    QTest::newRow("the longest name") << "251" << 251 << false;
    // a length that could never name a file is brought within a name's, not failed on
    QTest::newRow("negative is empty") << "-3" << 0 << true;
    QTest::newRow("past the longest name") << "252" << 251 << true;
    QTest::newRow("100000") << "100000" << 251 << true;
    QTest::newRow("below 16 bits") << "-32769" << 0 << true;
}

void tst_PictureNames::GetRndNameReadsItsLength()
{
    QFETCH(QString, text5);
    QFETCH(int, length);
    QFETCH(bool, logged);

    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^\\[picName\\] text5 .* is outside 0 to 251")));
    QCOMPARE(GetRndName(text5).size(), length);
}

void tst_PictureNames::GetRndNameDiffersWithinOneSecond()
{
    QSet<QString> names;
    for (int i = 0; i < 20; ++i)
        names.insert(GetRndName(QStringLiteral("12")));
    QCOMPARE(names.size(), 20);
}

void tst_PictureNames::runningNumber_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");

    QTest::newRow("no section") << QByteArray() << 5 << true << "00001"
                                << "00002";
    QTest::newRow("99999 goes on with six digits")
        << QByteArray("[useNumUpto]\r\nupto=99999\r\n") << 5 << true << "99999"
        << "100000";
    QTest::newRow("changed by hand to 7")
        << QByteArray("[useNumUpto]\r\nupto=7\r\n") << 5 << true << "7"
        << "00008";
    QTest::newRow("letters only") << QByteArray("[useNumUpto]\r\nupto=abc\r\n") << 5 << true
                                  << "abc"
                                  << "00001";
    QTest::newRow("three-character end value")
        << QByteArray("[useNumUpto]\r\nupto=00009\r\n") << 3 << true << "00009"
        << "010";
    QTest::newRow("empty end value adds no zeros")
        << QByteArray("[useNumUpto]\r\nupto=1\r\n") << 0 << true << "1"
        << "2";
    QTest::newRow("1.5 and one is 2.5, to even")
        << QByteArray("[useNumUpto]\r\nupto=1.5\r\n") << 5 << true << "1.5"
        << "00002";
    QTest::newRow("cut at a NUL") << QByteArray("[useNumUpto]\r\nupto=12\0xyz\r\n", 27) << 5 << true
                                  << "12"
                                  << "00013";
    QTest::newRow("largest that fits")
        << QByteArray("[useNumUpto]\r\nupto=2147483646\r\n") << 5 << true << "2147483646"
        << "2147483647";
    QTest::newRow("next beyond 32 bits fails, nothing written")
        << QByteArray("[useNumUpto]\r\nupto=2147483647\r\n") << 5 << false << ""
        << "2147483647";
}

void tst_PictureNames::runningNumber()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, width);
    QFETCH(bool, named);
    QFETCH(QString, name);
    QFETCH(QString, stored);

    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".ini");
    if (!ini.isEmpty())
        QVERIFY(TestFiles::write(path, ini));
    const IniFile iniFile(path);
    const std::optional<QString> taken = RunningNumber(iniFile).take(width);
    QCOMPARE(taken.has_value(), named);
    if (named)
        QCOMPARE(*taken, name);
    QCOMPARE(
        iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString()), stored);
}

void tst_PictureNames::runningNumberGoesOnAcrossTakes()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("across.ini")));
    QCOMPARE(RunningNumber(iniFile).take(5), QStringLiteral("00001"));
    // a new object, as after a restart: the number comes from the file alone
    QCOMPARE(RunningNumber(iniFile).take(5), QStringLiteral("00002"));
    QCOMPARE(RunningNumber(iniFile).take(3), QStringLiteral("00003"));
    QCOMPARE(iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString()),
        QStringLiteral("004"));
}

namespace {

QString storedNumber(const IniFile &iniFile)
{
    return iniFile.readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), QString());
}

// set.ini is replaced whole by each write, so a write shows as a new inode
ino_t inodeOf(const QString &path)
{
    struct stat status
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

void tst_PictureNames::oneWriteReservesAHundredNumbers()
{
    const QString path = m_dir.filePath(QStringLiteral("burst.ini"));
    const IniFile iniFile(path);
    {
        RunningNumber number(iniFile);
        QCOMPARE(number.take(5), QStringLiteral("00001"));
        QCOMPARE(storedNumber(iniFile), QStringLiteral("00101"));
        const ino_t firstWrite = inodeOf(path);
        for (int i = 2; i <= 100; ++i)
            QCOMPARE(number.take(5), QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
        QCOMPARE(inodeOf(path), firstWrite);
        QCOMPARE(number.take(5), QStringLiteral("00101"));
        QCOMPARE(storedNumber(iniFile), QStringLiteral("00201"));
        QVERIFY(inodeOf(path) != firstWrite);
    }
    // what was reserved and not used goes back
    QCOMPARE(storedNumber(iniFile), QStringLiteral("00102"));
}

void tst_PictureNames::aCrashSkipsNumbersButReusesNone()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("crash.ini")));
    std::optional<RunningNumber> crashed(std::in_place, iniFile);
    for (const char *name : { "00001", "00002", "00003" })
        QCOMPARE(crashed->take(5), QString::fromLatin1(name));

    // started again while the first never ended, as after a power cut
    RunningNumber restarted(iniFile);
    QCOMPARE(restarted.take(5), QStringLiteral("00101"));
    crashed.reset();
    QCOMPARE(storedNumber(iniFile), QStringLiteral("00201"));
    QCOMPARE(restarted.take(5), QStringLiteral("00102"));
}

void tst_PictureNames::aNumberChangedByHandIsFollowed()
{
    const IniFile iniFile(m_dir.filePath(QStringLiteral("edited.ini")));
    {
        RunningNumber number(iniFile);
        QCOMPARE(number.take(5), QStringLiteral("00001"));
        QVERIFY(iniFile.writeText(
            QStringLiteral("useNumUpto"), QStringLiteral("upto"), QStringLiteral("50")));
        QCOMPARE(number.take(5), QStringLiteral("50"));
        QCOMPARE(number.take(3), QStringLiteral("00051"));
        QCOMPARE(storedNumber(iniFile), QStringLiteral("00150"));
    }
    QCOMPARE(storedNumber(iniFile), QStringLiteral("052"));
}

QTEST_GUILESS_MAIN(tst_PictureNames)
#include "tst_picturenames.moc"
