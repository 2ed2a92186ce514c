#include "IniFile.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_IniFile final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readText_data();
    void readText();
    void readInt_data();
    void readInt();
    void writeText_data();
    void writeText();

    void textRoundTripKeepsNonAsciiValues();
    void writeIntoMissingFolderFails();
    void hugeFileWithLongLinesKeepsItsLines();

private:
    QString writeFile(const QByteArray &content);
    QByteArray fileContent() const;

    QTemporaryDir m_dir;
    QString m_path;
};

void tst_IniFile::init()
{
    m_path = m_dir.filePath(QStringLiteral("set.ini"));
    QFile::remove(m_path);
}

QString tst_IniFile::writeFile(const QByteArray &content)
{
    if (!TestFiles::write(m_path, content))
        qFatal("cannot write the fixture");
    return m_path;
}

QByteArray tst_IniFile::fileContent() const
{
    return TestFiles::read(m_path);
}

void tst_IniFile::readText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString fallback = QStringLiteral("<default>");
    QTest::newRow("plain") << QByteArray("[Settings]\r\ntext1=/home/a\r\n") << "Settings"
                           << "text1"
                           << "/home/a";
    QTest::newRow("names ignore letter case")
        << QByteArray("[SETTINGS]\r\nTEXT1=/x\r\n") << "settings"
        << "Text1"
        << "/x";
    QTest::newRow("blanks trimmed") << QByteArray("[S]\r\n  k  =   a b \t\r\n") << "S"
                                    << "k"
                                    << "a b";
    QTest::newRow("equals sign in value") << QByteArray("[S]\r\nk=a=b\r\n") << "S"
                                          << "k"
                                          << "a=b";
    QTest::newRow("cut to 255") << "[S]\r\nk=" + QByteArray(300, 'x') + "\r\n"
                                << "S"
                                << "k" << QString(255, u'x');
    QTest::newRow("missing file") << QByteArray() << "S"
                                  << "k" << fallback;
    QTest::newRow("missing section") << QByteArray("[T]\r\nk=v\r\n") << "S"
                                     << "k" << fallback;
    QTest::newRow("missing key") << QByteArray("[S]\r\nj=v\r\n") << "S"
                                 << "k" << fallback;
    QTest::newRow("key of another section") << QByteArray("[S]\r\n[T]\r\nk=v\r\n") << "S"
                                            << "k" << fallback;
    QTest::newRow("empty value is a value") << QByteArray("[S]\r\nk=\r\n") << "S"
                                            << "k"
                                            << "";
    QTest::newRow("keys before any section") << QByteArray("k=early\r\n[S]\r\nk=v\r\n") << "S"
                                             << "k"
                                             << "v";
    QTest::newRow("first duplicate section wins")
        << QByteArray("[S]\r\nk=first\r\n[S]\r\nk=second\r\n") << "S"
        << "k"
        << "first";
    QTest::newRow("first duplicate key wins") << QByteArray("[S]\r\nk=first\r\nk=second\r\n") << "S"
                                              << "k"
                                              << "first";
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[S]\r\nk=v\r\n") << "S"
                                     << "k"
                                     << "v";
    QTest::newRow("LF line ends") << QByteArray("[S]\nj=1\nk=v\n") << "S"
                                  << "k"
                                  << "v";
    QTest::newRow("mixed line ends") << QByteArray("[S]\r\nj=1\nk=v\r") << "S"
                                     << "k"
                                     << "v";
    QTest::newRow("no line end at the end") << QByteArray("[S]\r\nk=v") << "S"
                                            << "k"
                                            << "v";
    QTest::newRow("UTF-8 value") << QByteArray("[S]\r\nk=/home/\xE4\xB8\xAD\xE6\x96\x87\r\n") << "S"
                                 << "k" << QStringLiteral("/home/中文");
    QTest::newRow("GB2312 value") << QByteArray("[S]\r\nk=D:\\\xD6\xD0\xCE\xC4\r\n") << "S"
                                  << "k" << QStringLiteral("D:\\中文");
    QTest::newRow("binary junk around")
        << QByteArray("\x00\xFF\x01\r\n[S]\r\nk=v\r\n\x00\x02", 17) << "S"
        << "k"
        << "v";
}

void tst_IniFile::readText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    if (!content.isEmpty())
        writeFile(content);
    QCOMPARE(IniFile(m_path).readText(section, key, QStringLiteral("<default>")), expected);
}

void tst_IniFile::readInt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("digits") << QByteArray("1234") << 1234;
    QTest::newRow("leading blank") << QByteArray(" 1234") << 1234;
    QTest::newRow("negative") << QByteArray("-450") << -450;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("digits then text") << QByteArray("12abc") << 12;
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("sign alone") << QByteArray("-") << 0;
    QTest::newRow("empty gives default") << QByteArray("") << -99;
    QTest::newRow("blanks give default") << QByteArray("   ") << -99;
    QTest::newRow("too large is clamped") << QByteArray("99999999999999") << 2147483647;
}

void tst_IniFile::readInt()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    writeFile("[Form]\r\nLeft=" + value + "\r\n");
    QCOMPARE(
        IniFile(m_path).readInt(QStringLiteral("form"), QStringLiteral("left"), -99), expected);
}

void tst_IniFile::writeText_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("file from scratch") << QByteArray() << "Form"
                                       << "Top"
                                       << " 15" << QByteArray("[Form]\r\nTop= 15\r\n");
    QTest::newRow("replaced where it stands, foreign lines kept")
        << QByteArray("; mine\r\n[Form]\r\nTop= 1\r\nX=keep\n\r\n[Other]\r\na = b \r\n") << "Form"
        << "Top"
        << " 5" << QByteArray("; mine\r\n[Form]\r\nTop= 5\r\nX=keep\n\r\n[Other]\r\na = b \r\n");
    QTest::newRow("stored spelling of the names kept")
        << QByteArray("[settings]\r\nCAPTYPE=1\r\n") << "Settings"
        << "capType"
        << "2" << QByteArray("[settings]\r\nCAPTYPE=2\r\n");
    QTest::newRow("key added at the end of its section, before blank lines")
        << QByteArray("[Form]\r\nTop= 1\r\n\r\n[Settings]\r\ncapType=1\r\n") << "Form"
        << "Left"
        << " 2" << QByteArray("[Form]\r\nTop= 1\r\nLeft= 2\r\n\r\n[Settings]\r\ncapType=1\r\n");
    QTest::newRow("key added after a last line without line end")
        << QByteArray("[A]\r\nx=1") << "A"
        << "y"
        << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    QTest::newRow("section added at the end") << QByteArray("[A]\r\nx=1") << "B"
                                              << "k"
                                              << "v" << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
    QTest::newRow("only the first duplicate changes")
        << QByteArray("[S]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n") << "S"
        << "k"
        << "9" << QByteArray("[S]\r\nk=9\r\nk=2\r\n[S]\r\nk=3\r\n");
    QTest::newRow("byte-order mark and LF lines kept")
        << QByteArray("\xEF\xBB\xBF[S]\nk=1\n") << "S"
        << "k"
        << "2" << QByteArray("\xEF\xBB\xBF[S]\nk=2\n");
    QTest::newRow("keys before any section untouched")
        << QByteArray("k=0\r\n") << "S"
        << "k"
        << "1" << QByteArray("k=0\r\n[S]\r\nk=1\r\n");
    QTest::newRow("binary lines kept byte for byte")
        << QByteArray("\x00\xFF\r\n[S]\r\nk=1\r\n", 14) << "S"
        << "k"
        << "22" << QByteArray("\x00\xFF\r\n[S]\r\nk=22\r\n", 15);
    QTest::newRow("GB2312 neighbour kept") << QByteArray("[S]\r\na=\xD6\xD0\r\nk=1\r\n") << "S"
                                           << "k"
                                           << "2" << QByteArray("[S]\r\na=\xD6\xD0\r\nk=2\r\n");
}

void tst_IniFile::writeText()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    if (!before.isEmpty())
        writeFile(before);
    QVERIFY(IniFile(m_path).writeText(section, key, value));
    QCOMPARE(fileContent(), after);
}

void tst_IniFile::textRoundTripKeepsNonAsciiValues()
{
    const IniFile ini(m_path);
    const QString folder = QStringLiteral("/home/用户/图片 folder");
    QVERIFY(ini.writeText(QStringLiteral("Settings"), QStringLiteral("text6"), folder));
    QCOMPARE(ini.readText(QStringLiteral("Settings"), QStringLiteral("text6"), QString()), folder);
}

void tst_IniFile::writeIntoMissingFolderFails()
{
    const IniFile ini(m_dir.filePath(QStringLiteral("no/such/folder/set.ini")));
    QVERIFY(!ini.writeText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

void tst_IniFile::hugeFileWithLongLinesKeepsItsLines()
{
    const QByteArray longLine = ";" + QByteArray(200'000, 'z') + "\r\n";
    QByteArray content;
    for (int i = 0; i < 40; ++i)
        content += longLine;
    writeFile(content + "[S]\r\nk=1\r\n");

    const IniFile ini(m_path);
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("k"), 0), 1);
    QVERIFY(ini.writeText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    QCOMPARE(fileContent(), content + "[S]\r\nk=2\r\n");
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
