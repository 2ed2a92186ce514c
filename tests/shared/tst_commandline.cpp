/*
 * Checks two decisions made from plain values before a program starts: what CommandLine::answer
 * says to the arguments, and what DisplayReach::problem says about the platform and display
 * settings. In both, an empty result means that the start may go on: no Answer in the first case,
 * an empty text in the second. Each test function runs once for every row of its data function.
 */
#include "shared/CommandLine.h"
#include "shared/DisplayReach.h"

#include <QTest>

class tst_CommandLine final : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void displayReach_data();
    void displayReach();
};

void tst_CommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    // Only the beginning of the help text. The list of options follows it, so answers() compares
    // the start of the output and then looks for --version in the rest.
    const QString usage = QStringLiteral("Usage: kestrup [options]\ndescription\n");
    QTest::newRow("nothing") << QStringList() << true << 0 << QString() << QString();
    QTest::newRow("--help") << QStringList{ QStringLiteral("--help") } << false << 0 << usage
                            << QString();
    QTest::newRow("-h") << QStringList{ QStringLiteral("-h") } << false << 0 << usage << QString();
    QTest::newRow("--version") << QStringList{ QStringLiteral("--version") } << false << 0
                               << QStringLiteral("kestrup 1.0\n") << QString();
    QTest::newRow("-v") << QStringList{ QStringLiteral("-v") } << false << 0
                        << QStringLiteral("kestrup 1.0\n") << QString();
    // The expected error names the option without its dashes, and the exit code is 1 with no
    // regular output expected.
    QTest::newRow("unknown option")
        << QStringList{ QStringLiteral("--bogus") } << false << 1 << QString()
        << QStringLiteral("kestrup: Unknown option 'bogus'.");
    QTest::newRow("an argument") << QStringList{ QStringLiteral("file.txt") } << false << 1
                                 << QString()
                                 << QStringLiteral("kestrup: unexpected argument 'file.txt'");
    // what Qt itself reads reaches Qt
    QTest::newRow("Qt's options") << QStringList{ QStringLiteral("-platform"),
        QStringLiteral("offscreen"), QStringLiteral("-style"), QStringLiteral("fusion"),
        QStringLiteral("-reverse") }
                                  << true << 0 << QString() << QString();
}

void tst_CommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, starts);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    // The first entry stands for the program's path, as in argv, and is not an argument: the row
    // "nothing" passes it alone and expects a start.
    const std::optional<CommandLine::Answer> answer
        = CommandLine::answer(QStringList{ QStringLiteral("/x/kestrup") } + arguments,
            QStringLiteral("kestrup"), QStringLiteral("description"));

    // No answer means that the program starts. The rows that start end here, since there is no
    // exit code or text to compare.
    QCOMPARE(!answer, starts);
    if (!answer)
        return;
    QCOMPARE(answer->exitCode, exitCode);
    QVERIFY2(answer->output.startsWith(output), qPrintable(answer->output));
    if (output.startsWith(QStringLiteral("Usage")))
        QVERIFY(answer->output.contains(QStringLiteral("--version")));
    QCOMPARE(answer->error, error);
}

void tst_CommandLine::displayReach_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no DISPLAY") << QByteArray() << QByteArray()
                                << QStringLiteral("no display: DISPLAY is not set");
    QTest::newRow("xcb, no DISPLAY")
        << QByteArray("xcb") << QByteArray() << QStringLiteral("no display: DISPLAY is not set");
    // The platform name may carry parameters after a colon, and it still counts as xcb. The
    // message names the display that was tried.
    QTest::newRow("no such display") << QByteArray("xcb:nomitshm") << QByteArray(":4321")
                                     << QStringLiteral("cannot open display :4321");
    QTest::newRow("offscreen") << QByteArray("offscreen") << QByteArray() << QString();
    // The platforms form a list in order of preference. With Wayland in front, a missing DISPLAY
    // is no problem, even though xcb follows.
    QTest::newRow("Wayland first") << QByteArray("wayland;xcb") << QByteArray() << QString();
}

void tst_CommandLine::displayReach()
{
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QString, problem);

    QCOMPARE(DisplayReach::problem(platform, display), problem);
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
