/*
 * Each test drives FreeNameFile::write against a fresh temporary folder and then judges the result
 * by the path returned and by what the folder holds. The callback built by writing() supplies the
 * bytes and reports whether they were taken. entries() lists the folder and contentOf() reads a
 * file back, so leftovers and overwritten files show up as well as wrong names. Tests with several
 * writes rely on their order, since each name given depends on those already taken.
 */
#include "FreeNameFile.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Writing a capture into a file of its own: free numbered names, never replacing a file, names
// cut to what the file system takes, nothing left behind by a failed write.
class tst_FreeNameFile final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesUnderTheNameItself();
    void takenNamesGetTheFirstFreeNumber();
    void neverReplacesAFileOrALink();
    void longNamesAreCutAtACharacterBoundary_data();
    void longNamesAreCutAtACharacterBoundary();
    void aFailedWriteLeavesNothing();
    void aMissingFolderFails();
    void namesWithoutSeparatorsStayInTheirFolder_data();
    void namesWithoutSeparatorsStayInTheirFolder();
    void nulCharactersAreLeftOut();

private:
    static FreeNameFile::Writer writing(const QByteArray &bytes);
    static QByteArray contentOf(const QString &path);
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

FreeNameFile::Writer tst_FreeNameFile::writing(const QByteArray &bytes)
{
    // The bytes are captured by value, so the callback stays valid after the argument is gone. A
    // short write counts as failure.
    return [bytes](QFileDevice &file) { return file.write(bytes) == bytes.size(); };
}

QByteArray tst_FreeNameFile::contentOf(const QString &path)
{
    return TestFiles::read(path);
}

QStringList tst_FreeNameFile::entries() const
{
    // Hidden entries must be listed because a name such as ".txt" is itself hidden, and System
    // brings in dangling links. Sorting by name gives the comparisons a fixed order.
    return QDir(m_dir->path())
        .entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void tst_FreeNameFile::init()
{
    // Runs before every test function and every data row. Replacing the pointer deletes the
    // previous folder with its contents, so no row sees another's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FreeNameFile::writesUnderTheNameItself()
{
    const std::optional<QString> path = FreeNameFile::write(
        m_dir->path(), QStringLiteral("note"), QStringLiteral(".txt"), writing("abc"));
    QCOMPARE(path, m_dir->filePath(QStringLiteral("note.txt")));
    // A mismatch above returns from the test, so the path holds a value here.
    QCOMPARE(contentOf(*path), QByteArray("abc"));
}

void tst_FreeNameFile::takenNamesGetTheFirstFreeNumber()
{
    for (const char *content : { "first", "second", "third" })
        QVERIFY(FreeNameFile::write(
            m_dir->path(), QStringLiteral("a.b"), QStringLiteral(".txt"), writing(content)));
    // The number goes before the extension passed in, after the whole of "a.b". "(" sorts before
    // ".", so the unnumbered file comes last.
    QCOMPARE(entries(), QStringList({ "a.b(1).txt", "a.b(2).txt", "a.b.txt" }));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("a.b.txt"))), QByteArray("first"));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("a.b(2).txt"))), QByteArray("third"));

    // a gap is filled first
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("a.b(1).txt"))));
    QCOMPARE(FreeNameFile::write(
                 m_dir->path(), QStringLiteral("a.b"), QStringLiteral(".txt"), writing("x")),
        m_dir->filePath(QStringLiteral("a.b(1).txt")));
}

void tst_FreeNameFile::neverReplacesAFileOrALink()
{
    // Nothing creates this target, so the link to it dangles. A check that follows links would
    // take the link's name for free, and writing through it would create the target.
    const QString target = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("x.jpg"))));
    QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("x(1).jpg"))));

    // The folder takes x.jpg and the link x(1).jpg, which leaves number 2.
    QCOMPARE(FreeNameFile::write(
                 m_dir->path(), QStringLiteral("x"), QStringLiteral(".jpg"), writing("pic")),
        m_dir->filePath(QStringLiteral("x(2).jpg")));
    // the dangling link was not followed
    QVERIFY(!QFileInfo::exists(target));
}

void tst_FreeNameFile::longNamesAreCutAtACharacterBoundary_data()
{
    QTest::addColumn<QString>("name");
    // How many writes under the same name come before the one whose name is expected.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("expected");

    const QString ascii(300, u'a');
    // 251 bytes and the 4 of ".txt" make 255.
    QTest::newRow("ascii") << ascii << 0 << QString(251, u'a') + ".txt";
    QTest::newRow("exactly fitting stays whole")
        << QString(251, u'b') << 0 << QString(251, u'b') + ".txt";
    // 248 + 3 for "(1)" + 4 for ".txt" is again 255.
    QTest::newRow("numbered leaves room for the number")
        << ascii << 1 << QString(248, u'a') + "(1).txt";
    // three bytes each in UTF-8: 83 of them take 249 bytes, an 84th would not fit
    const QString chinese(100, QChar(0x4E2D));
    // 249 + 4 is 253 bytes; one more character would make 256.
    QTest::newRow("three-byte characters") << chinese << 0 << QString(83, QChar(0x4E2D)) + ".txt";
    // four bytes each: 62 of them take 248 bytes
    QString faces;
    // Each face is a surrogate pair, two QChars, so the QString(count, character) constructor used
    // above cannot build this name.
    for (int i = 0; i < 100; ++i)
        faces += QStringLiteral("\U0001F600");
    QString fittedFaces;
    for (int i = 0; i < 62; ++i)
        fittedFaces += QStringLiteral("\U0001F600");
    QTest::newRow("four-byte characters") << faces << 0 << fittedFaces + ".txt";
}

void tst_FreeNameFile::longNamesAreCutAtACharacterBoundary()
{
    QFETCH(QString, name);
    QFETCH(int, earlier);
    QFETCH(QString, expected);

    // Runs earlier + 1 times: with earlier at 1, the second pass meets the first file and needs a
    // number.
    for (int i = 0; i <= earlier; ++i) {
        const std::optional<QString> path
            = FreeNameFile::write(m_dir->path(), name, QStringLiteral(".txt"), writing("long"));
        QVERIFY(path);
        // The limit counts encoded bytes; 83 Chinese characters are 83 QChars but 249 bytes.
        QVERIFY(
            QFile::encodeName(QFileInfo(*path).fileName()).size() <= FreeNameFile::maxNameBytes);
    }
    QVERIFY2(entries().contains(expected), qPrintable(entries().join(u'|')));
}

void tst_FreeNameFile::aFailedWriteLeavesNothing()
{
    // Fails only after handing over some bytes, so the cleanup has a partly written file to deal
    // with.
    const auto halfThenFail = [](QFileDevice &file) {
        file.write("half");
        return false;
    };
    QVERIFY(!FreeNameFile::write(
        m_dir->path(), QStringLiteral("broken"), QStringLiteral(".txt"), halfThenFail));
    QVERIFY(entries().isEmpty());
}

void tst_FreeNameFile::aMissingFolderFails()
{
    const QString folder = m_dir->filePath(QStringLiteral("missing"));
    QVERIFY(
        !FreeNameFile::write(folder, QStringLiteral("n"), QStringLiteral(".txt"), writing("x")));
    // The missing folder must not be created on the way to failing.
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_FreeNameFile::namesWithoutSeparatorsStayInTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("dot") << "."
                         << "..txt";
    QTest::newRow("dot dot") << ".."
                             << "...txt";
    QTest::newRow("empty") << ""
                           << ".txt";
    QTest::newRow("blank") << " "
                           << " .txt";
}

void tst_FreeNameFile::namesWithoutSeparatorsStayInTheirFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);

    const std::optional<QString> path
        = FreeNameFile::write(m_dir->path(), name, QStringLiteral(".txt"), writing("x"));
    QVERIFY(path);
    // Both sides are made canonical, since the temporary folder may itself be reached through a
    // link.
    QCOMPARE(QFileInfo(*path).canonicalFilePath(),
        QDir(m_dir->path()).canonicalPath() + u'/' + fileName);
    QCOMPARE(entries(), QStringList{ fileName });
}

void tst_FreeNameFile::nulCharactersAreLeftOut()
{
    // the system would cut the path at the NUL: a file without its extension, the same one
    // every time
    const QString name = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
    for (const char *content : { "first", "second" })
        QVERIFY(FreeNameFile::write(m_dir->path(), name, QStringLiteral(".txt"), writing(content)));
    // The second write must see ab.txt as taken, which shows that the name checked is the one
    // without the NUL.
    QCOMPARE(entries(), QStringList({ "ab(1).txt", "ab.txt" }));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("ab(1).txt"))), QByteArray("second"));
}

QTEST_GUILESS_MAIN(tst_FreeNameFile)
#include "tst_freenamefile.moc"
