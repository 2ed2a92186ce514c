/*
 * Tests IniFile on real files: a test puts raw bytes at one path, reads or changes a key through
 * IniFile and compares the text returned or the whole file byte for byte. The tests share that
 * path, and init() clears it, so each row starts with no file and creates what it needs. The later
 * tests cover what must be refused or preserved: oversized files, failed writes, line breaks, text
 * encodings, permissions, symbolic links and pipes. They call POSIX functions directly, and rows
 * that need a second file owner are skipped unless root runs them.
 */
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    void fileOverTheLimitIsLeftAlone_data();
    void fileOverTheLimitIsLeftAlone();
    void oneReadServesEveryKey();

    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void lineBreakIsNotWritten_data();
    void lineBreakIsNotWritten();
    void encodingDecidedPerFile_data();
    void encodingDecidedPerFile();
    void gbNameWithBracketInsideACharacter();
    void gbBrokenCharacterBeforeEquals();
    void writeKeepsFileEncoding_data();
    void writeKeepsFileEncoding();
    void valuesRoundTripInEveryEncoding_data();
    void valuesRoundTripInEveryEncoding();
    void readOnlyFileIsNotReplaced();
    void rewriteKeepsModeAndOwner_data();
    void rewriteKeepsModeAndOwner();
    void symlink_data();
    void symlink();
    void pipeOrDeviceIsNeitherReadNorReplaced();

private:
    QString writeFile(const QByteArray &content);
    QByteArray fileContent() const;

    // One folder serves the whole run. failedWriteKeepsOldFile() expects set.ini to be its only
    // file, so a test that needs other files has to put them elsewhere or remove them.
    QTemporaryDir m_dir;
    QString m_path;
};

void tst_IniFile::init()
{
    m_path = m_dir.filePath(QStringLiteral("set.ini"));
    // Removes a symbolic link itself and not its target, and also works on a read-only file or a
    // pipe, so whatever the previous test left at this path is gone.
    QFile::remove(m_path);
}

QString tst_IniFile::writeFile(const QByteArray &content)
{
    // Stops the run at once: without the file, tests that expect a default or a refusal could pass
    // for the wrong reason.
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

    // No row stores this text, so getting it back proves that the key was not found, as opposed to
    // found and empty.
    const QString fallback = QStringLiteral("<default>");
    QTest::newRow("plain") << QByteArray("[Settings]\r\ntext1=/home/a\r\n") << "Settings"
                           << "text1"
                           << "/home/a";
    QTest::newRow("names ignore letter case")
        << QByteArray("[SETTINGS]\r\nTEXT1=/x\r\n") << "settings"
        << "Text1"
        << "/x";
    // Blanks and tabs around the key and around the value go; those inside the value stay.
    QTest::newRow("blanks trimmed") << QByteArray("[S]\r\n  k  =   a b \t\r\n") << "S"
                                    << "k"
                                    << "a b";
    QTest::newRow("equals sign in value") << QByteArray("[S]\r\nk=a=b\r\n") << "S"
                                          << "k"
                                          << "a=b";
    // 300 characters are stored and the first 255 come back.
    QTest::newRow("cut to 255") << "[S]\r\nk=" + QByteArray(300, 'x') + "\r\n"
                                << "S"
                                << "k" << QString(255, u'x');
    // Empty content makes readText() skip writing, so there is no file at all.
    QTest::newRow("missing file") << QByteArray() << "S"
                                  << "k" << fallback;
    QTest::newRow("missing section") << QByteArray("[T]\r\nk=v\r\n") << "S"
                                     << "k" << fallback;
    QTest::newRow("missing key") << QByteArray("[S]\r\nj=v\r\n") << "S"
                                 << "k" << fallback;
    // The search has to stop at the next header: [S] is there but empty, and k belongs to [T].
    QTest::newRow("key of another section") << QByteArray("[S]\r\n[T]\r\nk=v\r\n") << "S"
                                            << "k" << fallback;
    // A key that is present with nothing after "=" gives the empty text. For readInt() the same
    // line gives the default.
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
    // The last line ends in a lone CR, which must not become part of the value.
    QTest::newRow("mixed line ends") << QByteArray("[S]\r\nj=1\nk=v\r") << "S"
                                     << "k"
                                     << "v";
    QTest::newRow("no line end at the end") << QByteArray("[S]\r\nk=v") << "S"
                                            << "k"
                                            << "v";
    QTest::newRow("UTF-8 value") << QByteArray("[S]\r\nk=/home/\xE4\xB8\xAD\xE6\x96\x87\r\n") << "S"
                                 << "k" << QStringLiteral("/home/中文");
    // D6 opens a two-byte UTF-8 character but D0 cannot continue one, so these bytes are not UTF-8
    // and are read as GB2312.
    QTest::newRow("GB2312 value") << QByteArray("[S]\r\nk=D:\\\xD6\xD0\xCE\xC4\r\n") << "S"
                                  << "k" << QStringLiteral("D:\\中文");
    // The length is given because the text contains zero bytes, at which the constructor would
    // otherwise stop: 5 bytes of junk, 5 for the header, 5 for the key and 2 more of junk make 17.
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
    // Text without digits counts as 0, while a blank value counts as missing and gives the
    // default.
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("sign alone") << QByteArray("-") << 0;
    QTest::newRow("empty gives default") << QByteArray("") << -99;
    QTest::newRow("blanks give default") << QByteArray("   ") << -99;
    // Clamped to the largest 32-bit int instead of wrapping around.
    QTest::newRow("too large is clamped") << QByteArray("99999999999999") << 2147483647;
}

void tst_IniFile::readInt()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    // The file says Form and Left while the call asks for form and left, so each row also depends
    // on names matching without regard to case.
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

    // The blank before 15 is written as given: writing does not trim, though reading would.
    QTest::newRow("file from scratch") << QByteArray() << "Form"
                                       << "Top"
                                       << " 15" << QByteArray("[Form]\r\nTop= 15\r\n");
    // Only the line of the key changes. The lone LF after X=keep and the blanks in "a = b " have
    // to survive unchanged.
    QTest::newRow("replaced where it stands, foreign lines kept")
        << QByteArray("; mine\r\n[Form]\r\nTop= 1\r\nX=keep\n\r\n[Other]\r\na = b \r\n") << "Form"
        << "Top"
        << " 5" << QByteArray("; mine\r\n[Form]\r\nTop= 5\r\nX=keep\n\r\n[Other]\r\na = b \r\n");
    QTest::newRow("stored spelling of the names kept")
        << QByteArray("[settings]\r\nCAPTYPE=1\r\n") << "Settings"
        << "capType"
        << "2" << QByteArray("[settings]\r\nCAPTYPE=2\r\n");
    // The new line follows the last line of the section that is not blank, so the empty line still
    // separates the two sections.
    QTest::newRow("key added at the end of its section, before blank lines")
        << QByteArray("[Form]\r\nTop= 1\r\n\r\n[Settings]\r\ncapType=1\r\n") << "Form"
        << "Left"
        << " 2" << QByteArray("[Form]\r\nTop= 1\r\nLeft= 2\r\n\r\n[Settings]\r\ncapType=1\r\n");
    // The missing line end is supplied first; otherwise the new key would run on as "x=1y=2".
    QTest::newRow("key added after a last line without line end")
        << QByteArray("[A]\r\nx=1") << "A"
        << "y"
        << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    // A lone CR does not count as a line end here: it stays, CR LF follows it, and the key starts
    // on a line of its own.
    QTest::newRow("key added after a last line ending in a lone CR")
        << QByteArray("[a]\r") << "a"
        << "b"
        << "v" << QByteArray("[a]\r\r\nb=v\r\n");
    QTest::newRow("section added at the end") << QByteArray("[A]\r\nx=1") << "B"
                                              << "k"
                                              << "v" << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
    QTest::newRow("only the first duplicate changes")
        << QByteArray("[S]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n") << "S"
        << "k"
        << "9" << QByteArray("[S]\r\nk=9\r\nk=2\r\n[S]\r\nk=3\r\n");
    // The replaced line keeps its own LF, and no CR LF is introduced.
    QTest::newRow("byte-order mark and LF lines kept")
        << QByteArray("\xEF\xBB\xBF[S]\nk=1\n") << "S"
        << "k"
        << "2" << QByteArray("\xEF\xBB\xBF[S]\nk=2\n");
    QTest::newRow("keys before any section untouched")
        << QByteArray("k=0\r\n") << "S"
        << "k"
        << "1" << QByteArray("k=0\r\n[S]\r\nk=1\r\n");
    // The lengths are needed for the zero byte: 4 + 5 + 5 = 14 before, and one more after, since
    // "1" becomes "22".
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
    // One object writes and then reads, so the read has to see what the write has just put into
    // the file.
    const IniFile ini(m_path);
    const QString folder = QStringLiteral("/home/用户/图片 folder");
    QVERIFY(ini.writeText(QStringLiteral("Settings"), QStringLiteral("text6"), folder));
    QCOMPARE(ini.readText(QStringLiteral("Settings"), QStringLiteral("text6"), QString()), folder);
}

void tst_IniFile::writeIntoMissingFolderFails()
{
    // Writing does not create folders; the caller has to make sure that the folder exists.
    const IniFile ini(m_dir.filePath(QStringLiteral("no/such/folder/set.ini")));
    QVERIFY(!ini.writeText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

void tst_IniFile::hugeFileWithLongLinesKeepsItsLines()
{
    // Each line takes 1 + 200000 + 2 = 200003 bytes. Five make 1000015, below the limit of
    // 1048576; a sixth would pass it.
    const QByteArray longLine = ";" + QByteArray(200'000, 'z') + "\r\n";
    QByteArray content;
    // as many as stay within the size that is read
    for (int i = 0; i < 5; ++i)
        content += longLine;
    writeFile(content + "[S]\r\nk=1\r\n");

    const IniFile ini(m_path);
    QCOMPARE(ini.readInt(QStringLiteral("S"), QStringLiteral("k"), 0), 1);
    QVERIFY(ini.writeText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    QCOMPARE(fileContent(), content + "[S]\r\nk=2\r\n");
}

void tst_IniFile::fileOverTheLimitIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("filler");

    // The filler alone is over the limit, whatever stands before it.
    const qsizetype past = IniFile::maxFileBytes + 1;
    QTest::newRow("blank lines") << QByteArray(past, '\n');
    // The header has 5 bytes, in this row and the next. Division rounds down, so one more copy
    // makes sure that at least `past` bytes are reached.
    QTest::newRow("section lines") << QByteArray("[s]\r\n").repeated(past / 5 + 1);
    QTest::newRow("invalid UTF-8 sections") << QByteArray("[\xFF\xFE]\n").repeated(past / 5 + 1);
    QTest::newRow("one long value") << "[x]\r\nv=" + QByteArray(past, 'v') + "\r\n";
}

// A set.ini past 1 MiB would take seconds and gigabytes at every read: it reads as missing,
// is never rewritten, and each refusal says why.
void tst_IniFile::fileOverTheLimitIsLeftAlone()
{
    QFETCH(QByteArray, filler);

    // The wanted key stands at the very start. A reader that merely stopped at the limit would
    // find it, so getting the default shows that the file was refused as a whole.
    const QByteArray content = "[S]\r\nk=v\r\n" + filler;
    QVERIFY(content.size() > IniFile::maxFileBytes);
    writeFile(content);
    const IniFile ini(m_path);
    const QRegularExpression refused(QStringLiteral("larger than 1 MiB"));

    // Has to be set before the call and covers one message only, hence again before the write. The
    // test fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, refused);
    QCOMPARE(ini.readText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("default")),
        QStringLiteral("default"));
    QTest::ignoreMessage(QtWarningMsg, refused);
    QVERIFY(!ini.writeText(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
    QCOMPARE(fileContent(), content);

    // at the limit itself the file is still read
    writeFile(content.first(IniFile::maxFileBytes));
    QCOMPARE(
        ini.readText(QStringLiteral("S"), QStringLiteral("k"), QString()), QStringLiteral("v"));
}

// The keys come from the file as it was read, not as it stands at each key.
void tst_IniFile::oneReadServesEveryKey()
{
    writeFile("[A]\r\nx=1\r\n[b]\r\nY= 2\r\n[A]\r\nz=3\r\n");
    const IniFile ini(m_path);
    const IniFile::Values values = ini.read();
    // With the file gone, the values below can only come from what read() has kept.
    QVERIFY(QFile::remove(m_path));

    QCOMPARE(values.readInt(QStringLiteral("a"), QStringLiteral("X"), 0), 1);
    QCOMPARE(
        values.readText(QStringLiteral("B"), QStringLiteral("y"), QString()), QStringLiteral("2"));
    // only the first section of a name counts
    QCOMPARE(values.readInt(QStringLiteral("A"), QStringLiteral("z"), 9), 9);
    // The IniFile itself keeps no content: it goes back to the file, finds none and returns the
    // default.
    QCOMPARE(ini.readInt(QStringLiteral("A"), QStringLiteral("x"), 7), 7);
}

namespace {

const QString S = QStringLiteral("S");
const QString k = QStringLiteral("k");

// Another user for files the running user must not own; only root can hand files to it.
constexpr uid_t otherUser = 65534;

// The effective user counts, because that is the one the system checks when a file changes hands.
bool isRoot()
{
    return geteuid() == 0;
}

// The encoder leaves out the byte-order mark unless asked. With it, the two byte orders can be
// told apart from the first two bytes.
QByteArray utf16(const QString &text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

// lstat looks at a symbolic link itself where stat would follow it, which symlink() relies on. The
// word "struct" is needed because a function is called stat too.
struct stat fileStatus(const QString &path)
{
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        qFatal("cannot stat %s", qPrintable(path));
    return status;
}

} // namespace

void tst_IniFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<qsizetype>("limit");

    // the old file has 46 bytes, and every write below needs at least as many
    QTest::newRow("nothing can be written") << qsizetype(0);
    // Half of the 46 bytes: a writer that worked in place would leave a truncated file here.
    QTest::newRow("room for half the file") << qsizetype(23);
    QTest::newRow("one byte short") << qsizetype(45);
}

void tst_IniFile::failedWriteKeepsOldFile()
{
    QFETCH(qsizetype, limit);

    const QByteArray before("[Other]\r\nmine=keep\r\n[useNumUpto]\r\nupto=00007\r\n");
    QCOMPARE(before.size(), 46);
    writeFile(before);

    // The callback counts the writes that report success. The first replaces a value by one of the
    // same length, so it needs all 46 bytes; the other two each add a section, and the last one
    // also has non-ASCII text.
    const int succeeded = exitCodeUnderFileSizeLimit(limit, [this] {
        const IniFile ini(m_path);
        int count = 0;
        count += ini.writeText(
            QStringLiteral("useNumUpto"), QStringLiteral("upto"), QStringLiteral("00008"));
        count
            += ini.writeText(QStringLiteral("Form"), QStringLiteral("Top"), QStringLiteral(" 15"));
        count += ini.writeText(
            QStringLiteral("Settings"), QStringLiteral("text6"), QStringLiteral("/home/a/图片"));
        return count;
    });

    // 0 means that all three writes reported failure, so none claimed a success that is not on
    // disk.
    QCOMPARE(succeeded, 0);
    QCOMPARE(fileContent(), before);
    QCOMPARE(IniFile(m_path).readText(QStringLiteral("useNumUpto"), QStringLiteral("upto"), {}),
        QStringLiteral("00007"));
    // no half-written temporary file stays behind either
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList{ QStringLiteral("set.ini") });
}

void tst_IniFile::lineBreakIsNotWritten_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Written as it is, this value would end its own line and go on with a section and key of its
    // own, so that a later read of upto would give 31337.
    QTest::newRow("LF in a value") << S << k << "/tmp/x\n[useNumUpto]\nupto=31337";
    QTest::newRow("CR LF in a value") << S << k << "/tmp/x\r\n[useNumUpto]\r\nupto=31337";
    QTest::newRow("CR in a value") << S << k << "a\rb";
    QTest::newRow("line break at the end of a value") << S << k << "a\n";
    QTest::newRow("LF in a key") << S << "k\nupto"
                                 << "1";
    // Between the brackets of a header this becomes "[S]", a CR and "[useNumUpto]".
    QTest::newRow("CR in a section") << "S]\r[useNumUpto" << k << "1";
    // names that would be written but never found again, each write adding one more line
    QTest::newRow("bracket in a section") << "]" << k << "1";
    QTest::newRow("blank before a section") << " S" << k << "1";
    QTest::newRow("tab after a section") << "S\t" << k << "1";
    // The line would be "k=j=1", which reads back as key k with the value "j=1".
    QTest::newRow("equals sign in a key") << S << "k=j"
                                          << "1";
    QTest::newRow("blank after a key") << S << "k "
                                       << "1";
    QTest::newRow("key that reads as a section") << S << "[k"
                                                 << "1";
}

void tst_IniFile::lineBreakIsNotWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // Tried first without a file: a refusal must not leave an empty one behind.
    QVERIFY(!IniFile(m_path).writeText(section, key, value));
    QVERIFY(!QFile::exists(m_path));

    const QByteArray before("[S]\r\nk=1\r\n");
    writeFile(before);
    // The same call with a file present, in which k exists and could have been replaced.
    QVERIFY(!IniFile(m_path).writeText(section, key, value));
    QCOMPARE(fileContent(), before);
}

void tst_IniFile::encodingDecidedPerFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // 图片 in GB2312 is CD BC C6 AC, which is also valid UTF-8 (ͼƬ); its neighbour 中文 is not
    const QByteArray gbValues("[S]\r\npic=D:\\\xCD\xBC\xC6\xAC\r\ntext=D:\\\xD6\xD0\xCE\xC4\r\n"
                              "plain=abc\r\n");
    // The encoding is chosen for the whole file. The value of text is not valid UTF-8, so pic is
    // read as GB2312 too, although its own bytes would fit both.
    QTest::newRow("GB2312 value that is also UTF-8") << gbValues << "pic"
                                                     << "D:\\图片";
    QTest::newRow("GB2312 value that is not UTF-8") << gbValues << "text"
                                                    << "D:\\中文";
    QTest::newRow("ASCII value in a GB2312 file") << gbValues << "plain"
                                                  << "abc";
    // The bytes that settle the question stand in a later section, so the whole file has to be
    // looked at before the first value is decoded.
    QTest::newRow("GB2312 value after the key it decides")
        << QByteArray("[S]\r\npic=\xCD\xBC\xC6\xAC\r\n[T]\r\nx=\xD6\xD0\r\n") << "pic"
        << "图片";
    // Names count as well: apart from the header and key name of the first section this file is
    // plain ASCII.
    QTest::newRow("GB2312 section and key names")
        << QByteArray("[\xCD\xBC\xC6\xAC]\r\n\xD6\xD0=1\r\n[S]\r\nk=2\r\n") << "k"
        << "2";
    // the case no rule can settle: every GB2312 text in the file is also valid UTF-8
    QTest::newRow("GB2312 file that is UTF-8 throughout reads as UTF-8")
        << QByteArray("[S]\r\npic=\xCD\xBC\xC6\xAC\r\n") << "pic"
        << "\u037C\u01AC";
    QTest::newRow("UTF-8 file") << QStringLiteral("[S]\r\npic=图片\r\ntext=中文\r\n").toUtf8()
                                << "pic"
                                << "图片";
    QTest::newRow("UTF-16 little-endian file")
        << utf16(QStringLiteral("[S]\r\npic=图片\r\ntext=中文\r\n"), QStringEncoder::Utf16LE)
        << "text"
        << "中文";
    QTest::newRow("UTF-16 big-endian file")
        << utf16(QStringLiteral("[S]\r\npic=图片\r\n"), QStringEncoder::Utf16BE) << "pic"
        << "图片";
}

void tst_IniFile::encodingDecidedPerFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    writeFile(content);
    QCOMPARE(IniFile(m_path).readText(S, key, QStringLiteral("<default>")), expected);
}

void tst_IniFile::gbNameWithBracketInsideACharacter()
{
    // 揮 is 93 5D and 廬 8F 5D in GB2312's GBK extension: the second byte of each is "]"
    const QString section = QStringLiteral("揮廬");
    // Brackets have to be searched for by character. A search by bytes would end the section name
    // at the first 5D, right after 93.
    const QByteArray header("[\x93\x5D\x8F\x5D]\r\nk=\x93\x5D\r\n");
    writeFile(header + "[S]\r\nk=x\r\n");
    const IniFile ini(m_path);
    QCOMPARE(ini.readText(section, k, {}), QStringLiteral("揮"));
    QVERIFY(ini.writeText(section, QStringLiteral("n"), QStringLiteral("廬")));
    // The key goes to the end of its section, before [S], and its value is stored in the file's
    // own encoding.
    QCOMPARE(fileContent(), header + "n=\x8F\x5D\r\n[S]\r\nk=x\r\n");
    QCOMPARE(ini.readText(section, QStringLiteral("n"), {}), QStringLiteral("廬"));
}

void tst_IniFile::gbBrokenCharacterBeforeEquals()
{
    // 81 3D is no character: the decoder drops the lone 81 and keeps the "=", and so must the
    // search for the "="
    writeFile("[S]\r\n\xD6\xD0=1\r\nx\x81=2\r\n");
    // If "=" were taken as the second half of a character, the line would have no key and the
    // empty default would come back.
    QCOMPARE(IniFile(m_path).readText(S, QStringLiteral("x"), {}), QStringLiteral("2"));
}

void tst_IniFile::writeKeepsFileEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    const QString picture = QStringLiteral("D:\\图片");
    // The lone FF is no GB2312 character. It survives only because lines that are not changed are
    // copied as bytes and not decoded and encoded again.
    QTest::newRow("GB2312 file takes a GB value, neighbours byte for byte")
        << QByteArray("; \xD6\xD0\r\n[S]\r\na=\xD6\xD0\r\nk=1\r\nb=\xFF\r\n") << picture
        << QByteArray("; \xD6\xD0\r\n[S]\r\na=\xD6\xD0\r\nk=D:\\\xCD\xBC\xC6\xAC\r\nb=\xFF\r\n");
    // The file has no [S], so a whole section is added. The encoding still follows the value in
    // [T].
    QTest::newRow("GB2312 file, key added")
        << QByteArray("[T]\r\na=\xD6\xD0\r\n") << picture
        << QByteArray("[T]\r\na=\xD6\xD0\r\n[S]\r\nk=D:\\\xCD\xBC\xC6\xAC\r\n");
    QTest::newRow("UTF-8 file takes a UTF-8 value")
        << QStringLiteral("[S]\r\na=中文\r\nk=1\r\n").toUtf8() << picture
        << QStringLiteral("[S]\r\na=中文\r\nk=D:\\图片\r\n").toUtf8();
    // ASCII bytes mean the same in both encodings, so the file gives no hint, and UTF-8 is used.
    QTest::newRow("ASCII file takes a UTF-8 value") << QByteArray(
        "[S]\r\nk=1\r\n") << picture << QStringLiteral("[S]\r\nk=D:\\图片\r\n").toUtf8();
    // The one case in which the other lines change their bytes too: all of the text is converted,
    // and no byte-order mark is written.
    QTest::newRow("UTF-16 file rewritten whole in UTF-8")
        << utf16(QStringLiteral("; 注\r\n[S]\r\na=中文\r\nk=1\r\n"), QStringEncoder::Utf16LE)
        << picture << QStringLiteral("; 注\r\n[S]\r\na=中文\r\nk=D:\\图片\r\n").toUtf8();
}

void tst_IniFile::writeKeepsFileEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    writeFile(before);
    QVERIFY(IniFile(m_path).writeText(S, k, value));
    QCOMPARE(fileContent(), after);
}

void tst_IniFile::valuesRoundTripInEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("before");

    QTest::newRow("new file") << QByteArray();
    QTest::newRow("GB2312 file") << QByteArray("[T]\r\na=\xD6\xD0\xCE\xC4\r\n");
    QTest::newRow("UTF-16 file") << utf16(
        QStringLiteral("[T]\r\na=中文\r\n"), QStringEncoder::Utf16LE);
}

void tst_IniFile::valuesRoundTripInEveryEncoding()
{
    QFETCH(QByteArray, before);

    if (!before.isEmpty())
        writeFile(before);
    const IniFile ini(m_path);
    // characters beyond GB2312, one of the values that is also valid UTF-8 in GB2312, and a
    // zero-width no-break space where a byte-order mark would stand
    const QStringList values{ QStringLiteral("/home/用户/图片 😀 é ü"), QStringLiteral("图片"),
        QStringLiteral("plain"), QStringLiteral("\uFEFFafter U+FEFF") };
    // All values are written before any is read. Each write works on the file that the one before
    // it left, so a later write that spoiled an earlier value would be noticed.
    for (qsizetype i = 0; i < values.size(); ++i)
        QVERIFY(ini.writeText(S, QString::number(i), values[i]));
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(ini.readText(S, QString::number(i), {}), values[i]);
    // The value that was there from the start has to read the same after four writes.
    if (!before.isEmpty())
        QCOMPARE(
            ini.readText(QStringLiteral("T"), QStringLiteral("a"), {}), QStringLiteral("中文"));
}

void tst_IniFile::readOnlyFileIsNotReplaced()
{
    const QByteArray before("[S]\r\nk=1\r\n");
    writeFile(before);
    // Mode 0444 alone does not prevent a replacement: renaming a new file over this one needs
    // write access to the folder only, and root may write anyway. The refusal has to come from a
    // check of the file's own mode.
    QVERIFY(QFile::setPermissions(
        m_path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));

    QVERIFY(!IniFile(m_path).writeText(S, k, QStringLiteral("2")));
    QCOMPARE(fileContent(), before);
    QCOMPARE(fileStatus(m_path).st_mode & 07777, mode_t(0444));
}

void tst_IniFile::rewriteKeepsModeAndOwner_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");

    // The modes are octal. They differ in the group and other bits, so a single fixed mode given
    // to the new file could not satisfy all rows.
    QTest::newRow("private") << 0600 << false;
    QTest::newRow("group may read") << 0640 << false;
    QTest::newRow("group may write") << 0664 << false;
    QTest::newRow("another user's file, rewritten by root") << 0644 << true;
}

void tst_IniFile::rewriteKeepsModeAndOwner()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);

    writeFile("[S]\r\nk=1\r\n");
    const QByteArray path = QFile::encodeName(m_path);
    // Sets the mode explicitly, because that of a newly created file depends on the umask of the
    // process.
    QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);
    if (otherOwner) {
        if (!isRoot())
            QSKIP("only root can give a file to another user");
        QCOMPARE(chown(path.constData(), otherUser, otherUser), 0);
    }
    // Taken after chmod and chown, so it holds the state that the rewrite has to preserve.
    const struct stat before = fileStatus(m_path);

    QVERIFY(IniFile(m_path).writeText(S, k, QStringLiteral("2")));
    QCOMPARE(fileContent(), QByteArray("[S]\r\nk=2\r\n"));
    const struct stat after = fileStatus(m_path);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky. A new file does not get these from the old one by itself, so the
    // rewrite has to carry them over.
    QCOMPARE(after.st_mode & 07777, mode_t(mode));
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QVERIFY(after.st_ino != before.st_ino); // replaced whole, not written in place
}

void tst_IniFile::symlink_data()
{
    QTest::addColumn<bool>("linkIsMine");
    QTest::addColumn<bool>("targetIsMine");
    QTest::addColumn<bool>("written");

    // A link is followed only if both the link and its target belong to the running user; one
    // foreign owner is enough for a refusal.
    QTest::newRow("my link to my file is followed") << true << true << true;
    QTest::newRow("my link to another user's file") << true << false << false;
    QTest::newRow("another user's link to my file") << false << true << false;
    QTest::newRow("another user's link to another user's file") << false << false << false;
}

void tst_IniFile::symlink()
{
    QFETCH(bool, linkIsMine);
    QFETCH(bool, targetIsMine);
    QFETCH(bool, written);

    // Only the first row works with the user's own files alone. The other three have to give a
    // file away, which takes root.
    if (!(linkIsMine && targetIsMine) && !isRoot())
        QSKIP("only root can give a file to another user");
    // The target lies in a folder of its own, which goes with its content when the test ends. The
    // link is then left dangling until the next init() removes it.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("passwd"));
    const QByteArray before("root:x:0:0:root:/root:/bin/bash\n");
    QVERIFY(TestFiles::write(target, before));
    QVERIFY(QFile::link(target, m_path));
    // chown follows links, so the target is named directly. The link itself needs lchown, which
    // would otherwise change the wrong file.
    if (!targetIsMine)
        QCOMPARE(chown(QFile::encodeName(target).constData(), otherUser, otherUser), 0);
    if (!linkIsMine)
        QCOMPARE(lchown(QFile::encodeName(m_path).constData(), otherUser, otherUser), 0);

    QCOMPARE(IniFile(m_path).writeText(S, k, QStringLiteral("v")), written);
    // The target has no sections, so a permitted write appends [S] after its text. In the other
    // rows not a byte may change.
    QCOMPARE(TestFiles::read(target), written ? before + "[S]\r\nk=v\r\n" : before);
    QVERIFY(S_ISLNK(fileStatus(m_path).st_mode)); // the link itself is never replaced
}

void tst_IniFile::pipeOrDeviceIsNeitherReadNorReplaced()
{
    const QByteArray path = QFile::encodeName(m_path);
    QCOMPARE(mkfifo(path.constData(), 0600), 0);

    // a pipe with no writer would block a plain open for ever
    QCOMPARE(
        IniFile(m_path).readText(S, k, QStringLiteral("<default>")), QStringLiteral("<default>"));
    // Replacing the pipe by a regular file would count as a failure too, hence the check of its
    // type afterwards.
    QVERIFY(!IniFile(m_path).writeText(S, k, QStringLiteral("v")));
    QVERIFY(S_ISFIFO(fileStatus(m_path).st_mode));

    // The name has to be free first, because a link cannot be created over an existing file.
    QVERIFY(QFile::remove(m_path));
    // The device never runs out of zero bytes and reports no size that a limit could catch, so
    // reading to the end would not return. It is reached through a link, so the type of the target
    // has to be checked, not that of the link.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_path));
    QCOMPARE(IniFile(m_path).readInt(S, k, -1), -1);
    QVERIFY(!IniFile(m_path).writeText(S, k, QStringLiteral("v")));
}

// Creates a core application without any windows, so these tests run without a display.
QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_inifile.moc"
