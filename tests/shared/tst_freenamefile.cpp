/*
 * Tests FreeNameFile::write, which fills a new file through a writer callback, and
 * FreeNameFile::place, which moves a finished file to a free name. Each test works in a temporary
 * folder of its own and afterwards compares the returned path, the contents and often the whole
 * folder listing, so that leftovers show as well as wrong names. Several tests run once for each
 * staging, because both ways of holding an unfinished file must keep the same promises. Races and
 * sudden ends are brought about on purpose, with a writer that interferes, a second thread or a
 * child process.
 */
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "shared/FreeNameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <latch>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Writing a capture into a file of its own: free numbered names, never replacing a file, names
// cut to what the file system takes, nothing left behind by a failed write. Placing a written
// file under a free name the same way.
Q_DECLARE_METATYPE(FreeNameFile::Staging)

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
    void aFailedWriteLeavesNothing_data();
    void aFailedWriteLeavesNothing();
    void aMissingFolderIsMadeWithItsParents();
    void aFolderThatCannotBeMadeFails();
    void aWholeFileNeverReplacesOneMadeDuringItsWrite_data();
    void aWholeFileNeverReplacesOneMadeDuringItsWrite();
    void aWriteCutShortByTheFileSizeLimitLeavesNothing_data();
    void aWriteCutShortByTheFileSizeLimitLeavesNothing();
    void aProcessEndedMidWriteLeavesNoFileUnderANormalName_data();
    void aProcessEndedMidWriteLeavesNoFileUnderANormalName();
    void namesWithoutSeparatorsStayInTheirFolder_data();
    void namesWithoutSeparatorsStayInTheirFolder();
    void nulCharactersAreLeftOut();
    void placingNeverReplacesATakenName_data();
    void placingNeverReplacesATakenName();
    void placingSkipsANameTakenDuringTheMove();
    void aFileThatCannotBePlacedStaysWhereItWas();

private:
    static FreeNameFile::Writer writing(const QByteArray &bytes);
    static QByteArray contentOf(const QString &path);
    QStringList entries() const;
    static void addStagings();

    // Replaced by init() before each test function and each data row, which also deletes the
    // folder of the run before, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

FreeNameFile::Writer tst_FreeNameFile::writing(const QByteArray &bytes)
{
    // The bytes are captured by value, so the writer does not depend on the caller's array. A
    // short write or an error (-1) differs from the size and makes the writer report failure.
    return [bytes](QFileDevice &file) { return file.write(bytes) == bytes.size(); };
}

QByteArray tst_FreeNameFile::contentOf(const QString &path)
{
    return TestFiles::read(path);
}

QStringList tst_FreeNameFile::entries() const
{
    // Hidden brings in names that start with a dot, such as staging files, and System brings in
    // dangling links and pipes. Without them a leftover could go unnoticed. The order is by name,
    // so the lists in the tests can be compared directly.
    return QDir(m_dir->path())
        .entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Adds the column and both rows, for data functions that vary nothing but the staging. Their tests
// read it with QFETCH under the name "staging".
void tst_FreeNameFile::addStagings()
{
    QTest::addColumn<FreeNameFile::Staging>("staging");
    QTest::newRow("unnamed") << FreeNameFile::Staging::Unnamed;
    QTest::newRow("named") << FreeNameFile::Staging::Named;
}

void tst_FreeNameFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_FreeNameFile::writesUnderTheNameItself()
{
    const std::optional<QString> path = FreeNameFile::write(
        m_dir->path(), QStringLiteral("note"), QStringLiteral(".txt"), writing("abc"));
    QCOMPARE(path, m_dir->filePath(QStringLiteral("note.txt")));
    QCOMPARE(contentOf(*path), QByteArray("abc"));
}

void tst_FreeNameFile::takenNamesGetTheFirstFreeNumber()
{
    for (const char *content : { "first", "second", "third" })
        QVERIFY(FreeNameFile::write(
            m_dir->path(), QStringLiteral("a.b"), QStringLiteral(".txt"), writing(content)));
    // The number goes before the extension, which is passed separately, so the dot inside "a.b"
    // does not matter. The list is in name order, where "(" comes before ".", so the first file
    // written stands last.
    QCOMPARE(entries(), QStringList({ "a.b(1).txt", "a.b(2).txt", "a.b.txt" }));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("a.b.txt"))), QByteArray("first"));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("a.b(2).txt"))), QByteArray("third"));

    // a gap is filled first
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("a.b(1).txt"))));
    // With (1) removed and (2) still there, the next write takes (1) and not (3).
    QCOMPARE(FreeNameFile::write(
                 m_dir->path(), QStringLiteral("a.b"), QStringLiteral(".txt"), writing("x")),
        m_dir->filePath(QStringLiteral("a.b(1).txt")));
}

void tst_FreeNameFile::neverReplacesAFileOrALink()
{
    const QString target = m_dir->filePath(QStringLiteral("elsewhere"));
    // A folder holds the plain name and a dangling link holds (1), so the first free name is (2).
    // Opening the link for writing in the ordinary way would create the file "elsewhere".
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("x.jpg"))));
    QVERIFY(QFile::link(target, m_dir->filePath(QStringLiteral("x(1).jpg"))));

    QCOMPARE(FreeNameFile::write(
                 m_dir->path(), QStringLiteral("x"), QStringLiteral(".jpg"), writing("pic")),
        m_dir->filePath(QStringLiteral("x(2).jpg")));
    // the dangling link was not followed
    QVERIFY(!QFileInfo::exists(target));
}

void tst_FreeNameFile::longNamesAreCutAtACharacterBoundary_data()
{
    QTest::addColumn<QString>("name");
    // How many files are written under the same long name before the one that is expected.
    QTest::addColumn<int>("earlier");
    QTest::addColumn<QString>("expected");

    const QString ascii(300, u'a');
    // 251 letters and the 4 bytes of ".txt" make 255 bytes.
    QTest::newRow("ascii") << ascii << 0 << QString(251, u'a') + ".txt";
    QTest::newRow("exactly fitting stays whole")
        << QString(251, u'b') << 0 << QString(251, u'b') + ".txt";
    // "(1).txt" takes 7 bytes, so 248 letters are left: 248 + 7 = 255. The number is never what
    // gets cut.
    QTest::newRow("numbered leaves room for the number")
        << ascii << 1 << QString(248, u'a') + "(1).txt";
    // three bytes each in UTF-8: 83 of them take 249 bytes, an 84th would not fit
    const QString chinese(100, QChar(0x4E2D));
    QTest::newRow("three-byte characters") << chinese << 0 << QString(83, QChar(0x4E2D)) + ".txt";
    // four bytes each: 62 of them take 248 bytes
    QString faces;
    // Each of these characters is two QChars, so a cut counted in QChars could split one. A 63rd
    // would make 63 × 4 + 4 = 256 bytes, one more than the 255 that the ASCII rows fill.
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

    // Runs earlier + 1 times: with earlier = 1 the first pass takes the unnumbered name and the
    // second needs "(1)".
    for (int i = 0; i <= earlier; ++i) {
        const std::optional<QString> path
            = FreeNameFile::write(m_dir->path(), name, QStringLiteral(".txt"), writing("long"));
        QVERIFY(path);
        // The limit is in bytes of the encoded name, not in characters, so the name is encoded
        // before it is measured.
        QVERIFY(
            QFile::encodeName(QFileInfo(*path).fileName()).size() <= FreeNameFile::maxNameBytes);
    }
    QVERIFY2(entries().contains(expected), qPrintable(entries().join(u'|')));
}

void tst_FreeNameFile::aFailedWriteLeavesNothing_data()
{
    addStagings();
}

void tst_FreeNameFile::aFailedWriteLeavesNothing()
{
    QFETCH(FreeNameFile::Staging, staging);
    // Puts some bytes into the file before reporting failure, so there is something to clear away.
    const auto halfThenFail = [](QFileDevice &file) {
        file.write("half");
        return false;
    };
    QVERIFY(!FreeNameFile::write(
        m_dir->path(), QStringLiteral("broken"), QStringLiteral(".txt"), halfThenFail, staging));
    QVERIFY(entries().isEmpty());
}

void tst_FreeNameFile::aMissingFolderIsMadeWithItsParents()
{
    const QString folder = m_dir->filePath(QStringLiteral("home/Pictures"));
    QCOMPARE(FreeNameFile::write(folder, QStringLiteral("n"), QStringLiteral(".jpg"), writing("x")),
        folder + QStringLiteral("/n.jpg"));
    QCOMPARE(contentOf(folder + QStringLiteral("/n.jpg")), QByteArray("x"));
}

void tst_FreeNameFile::aFolderThatCannotBeMadeFails()
{
    // A plain file stands where a parent folder would be needed, so "file/sub" cannot be made. The
    // listing afterwards shows that the file is still the only entry.
    QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("file")), "not a folder"));
    const QString folder = m_dir->filePath(QStringLiteral("file/sub"));
    QVERIFY(
        !FreeNameFile::write(folder, QStringLiteral("n"), QStringLiteral(".txt"), writing("x")));
    QCOMPARE(entries(), QStringList{ "file" });
}

void tst_FreeNameFile::aWholeFileNeverReplacesOneMadeDuringItsWrite_data()
{
    addStagings();
}

void tst_FreeNameFile::aWholeFileNeverReplacesOneMadeDuringItsWrite()
{
    QFETCH(FreeNameFile::Staging, staging);
    const QString taken = m_dir->filePath(QStringLiteral("x.txt"));
    // another program takes the name while the capture is being written
    const auto meanwhile = [&taken](QFileDevice &file) {
        return TestFiles::write(taken, "theirs") && file.write("mine") == 4;
    };
    QCOMPARE(FreeNameFile::write(
                 m_dir->path(), QStringLiteral("x"), QStringLiteral(".txt"), meanwhile, staging),
        m_dir->filePath(QStringLiteral("x(1).txt")));
    QCOMPARE(contentOf(taken), QByteArray("theirs"));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("x(1).txt"))), QByteArray("mine"));
    // Just the two finished files: the staging file is gone after a success too.
    QCOMPARE(entries(), QStringList({ "x(1).txt", "x.txt" }));
}

void tst_FreeNameFile::aWriteCutShortByTheFileSizeLimitLeavesNothing_data()
{
    addStagings();
}

// As a full disk does: the system takes part of the write, then refuses the rest.
void tst_FreeNameFile::aWriteCutShortByTheFileSizeLimitLeavesNothing()
{
    QFETCH(FreeNameFile::Staging, staging);

    // The content is 4 MiB against a limit of 1 MiB, so the write cannot be completed. The lambda
    // gives 1 if write() returned a path and 0 if it returned nothing.
    const int written = exitCodeUnderFileSizeLimit(1 << 20, [this, staging] {
        return FreeNameFile::write(m_dir->path(), QStringLiteral("big"), QStringLiteral(".txt"),
                   writing(QByteArray(4 << 20, 'b')), staging)
                   .has_value()
            ? 1
            : 0;
    });
    QCOMPARE(written, 0);
    QCOMPARE(entries(), QStringList());
}

void tst_FreeNameFile::aProcessEndedMidWriteLeavesNoFileUnderANormalName_data()
{
    QTest::addColumn<FreeNameFile::Staging>("staging");
    QTest::addColumn<int>("signal");
    QTest::newRow("unnamed, SIGTERM") << FreeNameFile::Staging::Unnamed << SIGTERM;
    QTest::newRow("unnamed, SIGINT") << FreeNameFile::Staging::Unnamed << SIGINT;
    QTest::newRow("named, SIGTERM") << FreeNameFile::Staging::Named << SIGTERM;
    QTest::newRow("named, SIGKILL") << FreeNameFile::Staging::Named << SIGKILL;
}

void tst_FreeNameFile::aProcessEndedMidWriteLeavesNoFileUnderANormalName()
{
    QFETCH(FreeNameFile::Staging, staging);
    // This local hides the function of the same name, so the call in the child needs its leading
    // "::".
    QFETCH(int, signal);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child sets the default action first, so that a handler inherited from the parent cannot
    // catch the signal. It must leave through _exit: returning from here would run the remaining
    // tests a second time and delete the folder that the parent still has to look at.
    if (child == 0) {
        ::signal(signal, SIG_DFL);
        // Hands over 8 MiB and then ends its own process, so neither the rest of the writer nor
        // any cleaning up in write() gets to run. The return is reached only if the signal did not
        // end the process.
        const auto halfThenEnded = [signal](QFileDevice &file) {
            const QByteArray half(8 << 20, 'h');
            file.write(half);
            ::raise(signal);
            return file.write(half) == half.size();
        };
        FreeNameFile::write(
            m_dir->path(), QStringLiteral(" "), QStringLiteral(".txt"), halfThenEnded, staging);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child that outlived the signal would leave with _exit(0), which is a normal end and fails
    // here.
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), signal);

    const QStringList left = entries();
    if (staging == FreeNameFile::Staging::Unnamed) {
        QCOMPARE(left, QStringList());
    } else {
        // a killed process cannot tidy up: what stays is hidden and says what it is
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().startsWith(QLatin1StringView(".tolvane-"))
                && left.first().endsWith(QLatin1StringView(".part")),
            qPrintable(left.first()));
    }
}

void tst_FreeNameFile::namesWithoutSeparatorsStayInTheirFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");

    // The extension is added to the name as it is, so "." becomes the ordinary file name "..txt"
    // and not a reference to the folder.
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
    // Both sides are canonical, since the temporary folder may itself be reached through a link. A
    // file that had ended up in another folder would show a different path here.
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
    // Both writes keep the extension and the second gets a number, so the NUL is dropped before
    // the free name is looked for.
    QCOMPARE(entries(), QStringList({ "ab(1).txt", "ab.txt" }));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("ab(1).txt"))), QByteArray("second"));
}

void tst_FreeNameFile::placingNeverReplacesATakenName_data()
{
    QTest::addColumn<QString>("taker");
    QTest::newRow("file") << "file";
    // which a check for an existing file calls free
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe") << "fifo";
}

void tst_FreeNameFile::placingNeverReplacesATakenName()
{
    QFETCH(QString, taker);
    const QString taken = m_dir->filePath(QStringLiteral("setup.bin"));
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    if (taker == u"file")
        QVERIFY(TestFiles::write(taken, "theirs"));
    else if (taker == u"dangling")
        QVERIFY(QFile::link(elsewhere, taken));
    else if (taker == u"link")
        QVERIFY(TestFiles::write(elsewhere, "theirs") && QFile::link(elsewhere, taken));
    else if (taker == u"folder")
        QVERIFY(QDir().mkdir(taken));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(taken).constData(), 0600), 0);
    // The taker holds the plain name and this file holds (1), so (2) is the only right answer,
    // whatever kind of entry the taker is.
    QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("setup(1).bin")), "older"));
    const QString data = m_dir->filePath(QStringLiteral("setup.bin.dl"));
    QVERIFY(TestFiles::write(data, "mine"));
    const QFileInfo before(taken);

    QCOMPARE(FreeNameFile::place(data, taken), m_dir->filePath(QStringLiteral("setup(2).bin")));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("setup(2).bin"))), QByteArray("mine"));
    QCOMPARE(contentOf(m_dir->filePath(QStringLiteral("setup(1).bin"))), QByteArray("older"));
    // The file was moved and not copied: its old name is gone.
    QVERIFY(!QFileInfo::exists(data));
    const QFileInfo after(taken);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isFile(), before.isFile());
    if (taker == u"dangling")
        QVERIFY(!QFileInfo::exists(elsewhere));
    // Through the link this reads the file it points to, which must be unchanged as well. The pipe
    // is left out because opening it to read would block without a writer.
    if (taker == u"file" || taker == u"link")
        QCOMPARE(contentOf(taken), QByteArray("theirs"));
}

void tst_FreeNameFile::placingSkipsANameTakenDuringTheMove()
{
    // Another thread makes the wanted name at the moment of the move, round after round: whoever
    // gets it first keeps it, and the placed file takes the next number.
    for (int round = 0; round < 200; ++round) {
        // Names of its own for each round, so files left from earlier rounds do not count as
        // taken.
        const QString target = m_dir->filePath(QStringLiteral("r%1.bin").arg(round));
        const QString data = target + QStringLiteral(".dl");
        QVERIFY(TestFiles::write(data, "mine"));
        // Lets both threads go only when both have arrived, which brings the two attempts on the
        // name as close together as possible.
        std::latch start(2);
        bool theyMadeIt = false;
        std::thread other([&] {
            start.arrive_and_wait();
            // With O_CREAT, O_EXCL makes open() fail if the name exists, so this thread can never
            // take over a file that place() has already put there.
            const int fd = ::open(QFile::encodeName(target).constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            theyMadeIt = fd >= 0;
            if (theyMadeIt) {
                theyMadeIt = ::write(fd, "theirs", 6) == 6;
                ::close(fd);
            }
        });
        start.arrive_and_wait();
        const std::optional<QString> placed = FreeNameFile::place(data, target);
        // Joined before any check: a failing check returns from the function, and destroying a
        // thread that is still joinable ends the whole program. The join also makes theyMadeIt
        // safe to read.
        other.join();

        const QString second = m_dir->filePath(QStringLiteral("r%1(1).bin").arg(round));
        // In round 0 the placed file is r0(1).bin if the other thread got r0.bin, and r0.bin
        // itself otherwise.
        QCOMPARE(placed, theyMadeIt ? second : target);
        QCOMPARE(contentOf(*placed), QByteArray("mine"));
        if (theyMadeIt)
            QCOMPARE(contentOf(target), QByteArray("theirs"));
        else
            QVERIFY(!QFileInfo::exists(second));
    }
}

void tst_FreeNameFile::aFileThatCannotBePlacedStaysWhereItWas()
{
    const QString data = m_dir->filePath(QStringLiteral("setup.bin.dl"));
    QVERIFY(TestFiles::write(data, "mine"));
    // Unlike write(), place() does not make a missing folder. It returns nothing, and the data
    // stays complete under its old name, so the caller still has it.
    QVERIFY(!FreeNameFile::place(data, m_dir->filePath(QStringLiteral("missing/setup.bin"))));
    QCOMPARE(contentOf(data), QByteArray("mine"));
    QCOMPARE(entries(), QStringList{ "setup.bin.dl" });
}

QTEST_GUILESS_MAIN(tst_FreeNameFile)
#include "tst_freenamefile.moc"
