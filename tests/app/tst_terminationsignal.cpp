#include "app/TerminationSignal.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

// SIGTERM reaches the program as a signal on its own thread instead of ending it at once.
class tst_TerminationSignal final : public QObject
{
    Q_OBJECT

private slots:
    void sigtermArrivesOnTheEventLoop();
};

void tst_TerminationSignal::sigtermArrivesOnTheEventLoop()
{
    TerminationSignal termination;
    QSignalSpy received(&termination, &TerminationSignal::received);
    QVERIFY(std::raise(SIGTERM) == 0);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.size(), 1);

    // each one is reported, one after the other
    QVERIFY(std::raise(SIGTERM) == 0);
    QVERIFY(received.wait(5000));
    QCOMPARE(received.size(), 2);
}

QTEST_GUILESS_MAIN(tst_TerminationSignal)
#include "tst_terminationsignal.moc"
