#include "TestFiles.h"
#include "shared/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

// Opening a path only when it is a regular file, without blocking on a pipe and, when asked,
// without following a link.
Q_DECLARE_METATYPE(RegularFile::Links)

class tst_RegularFile final : public QObject
{
    Q_OBJECT

private slots:
    void opensOnlyARegularFile_data();
    void opensOnlyARegularFile();
};

void tst_RegularFile::opensOnlyARegularFile_data()
{
    // What stands at the path: "file" a regular file holding "bytes", "link" a link to it,
    // "fifo" a named pipe with no writer, "folder" a folder, "" nothing.
    QTest::addColumn<QString>("what");
    QTest::addColumn<RegularFile::Links>("links");
    QTest::addColumn<int>("flags");
    // 0 when the file opens
    QTest::addColumn<int>("error");

    const auto followed = RegularFile::Links::Followed;
    const auto refused = RegularFile::Links::Refused;
    QTest::newRow("file") << "file" << refused << O_RDONLY << 0;
    QTest::newRow("link, followed") << "link" << followed << O_RDONLY << 0;
    QTest::newRow("link, refused") << "link" << refused << O_RDONLY << ELOOP;
    QTest::newRow("link, refused, for writing") << "link" << refused << O_RDWR << ELOOP;
    QTest::newRow("fifo") << "fifo" << followed << O_RDONLY << EBADFD;
    QTest::newRow("fifo, for writing") << "fifo" << refused << O_RDWR << EBADFD;
    QTest::newRow("folder") << "folder" << followed << O_RDONLY << EISDIR;
    QTest::newRow("nothing") << "" << refused << O_RDONLY << ENOENT;
    QTest::newRow("nothing, made") << "" << refused << (O_WRONLY | O_CREAT) << 0;
}

void tst_RegularFile::opensOnlyARegularFile()
{
    QFETCH(QString, what);
    QFETCH(RegularFile::Links, links);
    QFETCH(int, flags);
    QFETCH(int, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("file"));
    QVERIFY(TestFiles::write(file, "bytes"));
    const QString path = what == u"file" ? file : folder.filePath(QStringLiteral("path"));
    if (what == u"link")
        QVERIFY(QFile::link(file, path));
    else if (what == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (what == u"folder")
        QVERIFY(QDir().mkdir(path));

    // a pipe without a writer would hold a blocking open, and this test, for good
    errno = 0;
    std::optional<UniqueFd> descriptor = RegularFile::open(QFile::encodeName(path), flags, links);
    const int failure = errno;
    if (error != 0) {
        QVERIFY(!descriptor);
        QCOMPARE(failure, error);
        return;
    }
    QVERIFY(descriptor && descriptor->isOpen());
    QFile opened;
    QVERIFY(RegularFile::adopt(opened, std::move(*descriptor),
        (flags & O_ACCMODE) == O_RDONLY ? QIODevice::ReadOnly : QIODevice::WriteOnly));
    if (what.isEmpty())
        QVERIFY(QFileInfo(path).isFile());
    else
        QCOMPARE(opened.readAll(), QByteArray("bytes"));
}

QTEST_GUILESS_MAIN(tst_RegularFile)
#include "tst_regularfile.moc"
