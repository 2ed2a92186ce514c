#include "capture/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Two starts in one runtime folder: the first runs and hears the second, which ends.
class tst_SingleInstance final : public QObject
{
    Q_OBJECT

private slots:
    void secondStartAsksTheFirstToShowItself();
    void firstStartAfterAKilledOneRuns();
    void nameDependsOnTheDisplay();
};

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

void tst_SingleInstance::nameDependsOnTheDisplay()
{
    // the offscreen platform has no display name; the name is a plain file name
    const QString name = SingleInstance::nameForDisplay();
    QVERIFY(name.startsWith(QStringLiteral("tolvane-download-offscreen")));
    QVERIFY(!name.contains(u'/'));
}

QTEST_MAIN(tst_SingleInstance)
#include "tst_singleinstance.moc"
