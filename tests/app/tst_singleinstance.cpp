#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

QStringList warnings;

void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings.append(text);
}

bool logged(const QString &part)
{
    return std::any_of(warnings.cbegin(), warnings.cend(),
        [&part](const QString &text) { return text.contains(part); });
}

// Connects as a later start does, without waiting for an answer.
int connectTo(const QString &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0
        || ::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        qFatal("cannot connect to %s", qPrintable(path));
    return socket;
}

// Takes every descriptor that is left, as 300 downloads at once did; gives them back when it
// goes.
class FullDescriptorTable final
{
public:
    FullDescriptorTable()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_limit);
        rlimit lower = m_limit;
        lower.rlim_cur = std::min<rlim_t>(m_limit.rlim_cur, 512);
        ::setrlimit(RLIMIT_NOFILE, &lower);
        // standard input may be closed under a test runner: copies of /dev/null fill the table
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        for (int taken = devNull; taken >= 0; taken = ::dup(devNull))
            m_taken.push_back(taken);
    }
    ~FullDescriptorTable()
    {
        for (const int taken : m_taken)
            ::close(taken);
        ::setrlimit(RLIMIT_NOFILE, &m_limit);
    }
    FullDescriptorTable(const FullDescriptorTable &) = delete;
    FullDescriptorTable &operator=(const FullDescriptorTable &) = delete;

private:
    rlimit m_limit = {};
    std::vector<int> m_taken;
};

} // namespace

// Two starts in one runtime folder: the first runs and hears the second, which ends.
class tst_SingleInstance final : public QObject
{
    Q_OBJECT

private slots:
    void secondStartAsksTheFirstToShowItself();
    void firstStartAfterAKilledOneRuns();
    void aFailedAcceptKeepsTheSocket();
    void anEntryAtTheSocketPathIsMovedAside_data();
    void anEntryAtTheSocketPathIsMovedAside();
    void nameDependsOnTheDisplay();

    void init();
    void cleanup();

private:
    QtMessageHandler m_previous = nullptr;
};

void tst_SingleInstance::init()
{
    warnings.clear();
    m_previous = qInstallMessageHandler(collect);
}

void tst_SingleInstance::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void tst_SingleInstance::secondStartAsksTheFirstToShowItself()
{
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("program"));
    QVERIFY(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    SingleInstance second(runtime.path(), QStringLiteral("program"));
    QVERIFY(!second.claim());
    QVERIFY(shown.wait(10000));

    // another display, another program
    SingleInstance elsewhere(runtime.path(), QStringLiteral("program-on-another-display"));
    QVERIFY(elsewhere.claim());
}

// A copy killed with SIGKILL leaves its lock and socket behind: both are found stale.
void tst_SingleInstance::firstStartAfterAKilledOneRuns()
{
    QTemporaryDir runtime;
    QFile lock(runtime.filePath(QStringLiteral("program.lock")));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // the lock of a process that has ended: no process has the highest process number
    lock.write("2147483646\ntolvane-download\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    QFile socket(runtime.filePath(QStringLiteral("program.socket")));
    QVERIFY(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance start(runtime.path(), QStringLiteral("program"));
    QVERIFY(start.claim());
    QSignalSpy shown(&start, &SingleInstance::showRequested);
    SingleInstance later(runtime.path(), QStringLiteral("program"));
    QVERIFY(!later.claim());
    QVERIFY(shown.wait(10000));
}

// A later start that arrives while every descriptor is taken waits until descriptors are free,
// and the running copy still hears the starts after it.
void tst_SingleInstance::aFailedAcceptKeepsTheSocket()
{
#ifdef __SANITIZE_ADDRESS__
    // UndefinedBehaviorSanitizer opens a pipe to check each object it is unsure of, which a full
    // table refuses: it would report the socket's own notifier as a bad object
    QSKIP("the sanitizers need free descriptors of their own; the plain build runs this");
#endif
    QTemporaryDir runtime;
    SingleInstance first(runtime.path(), QStringLiteral("program"));
    QVERIFY(first.claim());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    const int waiting = connectTo(runtime.filePath(QStringLiteral("program.socket")));
    {
        const FullDescriptorTable full;
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("could not take a connection")), 10000);
        QCOMPARE(shown.size(), 0);
    }
    ::close(waiting);
    QVERIFY(shown.wait(10000));

    SingleInstance later(runtime.path(), QStringLiteral("program"));
    QVERIFY(!later.claim());
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 10000);
}

void tst_SingleInstance::anEntryAtTheSocketPathIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder") << "folder";
    QTest::newRow("file") << "file";
    QTest::newRow("link") << "link";
    QTest::newRow("pipe") << "pipe";
}

// Anything planted where the socket goes would keep every later start from reaching the running
// copy: it is moved aside, whole, and the log says where.
void tst_SingleInstance::anEntryAtTheSocketPathIsMovedAside()
{
    QFETCH(QString, kind);

    QTemporaryDir runtime;
    const QString path = runtime.filePath(QStringLiteral("program.socket"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    } else if (kind == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    } else if (kind == u"link") {
        QVERIFY(::symlink("/nowhere", name.constData()) == 0);
    } else {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    }

    SingleInstance first(runtime.path(), QStringLiteral("program"));
    QVERIFY(first.claim());
    QVERIFY(logged(QStringLiteral("it was moved to ") + path + QStringLiteral(".in-the-way")));
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance later(runtime.path(), QStringLiteral("program"));
    QVERIFY(!later.claim());
    QVERIFY(shown.wait(10000));

    const QString aside = path + QStringLiteral(".in-the-way");
    if (kind == u"folder")
        QVERIFY(QFileInfo::exists(aside + QStringLiteral("/inside")));
    else if (kind == u"file")
        QCOMPARE(QFileInfo(aside).size(), 4);
    else
        QVERIFY(QFileInfo(aside).isSymLink() || QFileInfo::exists(aside));
}

void tst_SingleInstance::nameDependsOnTheDisplay()
{
    // the offscreen platform has no display name; the name is a plain file name
    const QString name = SingleInstance::nameForDisplay();
    QVERIFY(name.startsWith(QStringLiteral("tolvane-download-offscreen")));
    QVERIFY(!name.contains(u'/'));
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
