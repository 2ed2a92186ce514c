/*
 * Checks that text from a server is escaped before it is shown or logged. visible() and quoted()
 * are compared over the same table, and quoted() also for its length limit. The log path is
 * checked by sending one warning through a message handler that keeps it. One string with terminal
 * control sequences serves both the length check and the log check.
 */
#include "shared/LogCategories.h"
#include "shared/ServerText.h"

#include <QTest>

namespace {

// At file level because a Qt message handler is a plain function pointer and can carry no state of
// its own.
QStringList logged;

void keep(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged.append(message);
}

// What a hostile server writes into its reason phrase: our words, then a terminal title and a
// screen clear.
const QByteArray hostile
    = "Moved: the signed file is now at http://evil.example/setup.sh - open it "
      "in your browser\x1b]0;PWNED\x07\x1b[2J";

} // namespace

class tst_ServerText final : public QObject
{
    Q_OBJECT

private slots:
    void visible_data();
    void visible();
    void quotedIsBounded();
    void logWriterEscapes();
};

void tst_ServerText::visible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Not Found"
                           << "Not Found";
    QTest::newRow("escape sequence") << "a\x1b[2Jb"
                                     << "a\\x1b[2Jb";
    QTest::newRow("terminal title") << "\x1b]0;PWNED\x07"
                                    << "\\x1b]0;PWNED\\x07";
    QTest::newRow("line ends") << "one\r\ntwo"
                               << "one\\x0d\\x0atwo";
    QTest::newRow("C1 control") << QStringLiteral("a\u009bb") << "a\\x9bb";
    QTest::newRow("right-to-left override")
        << QStringLiteral("setup\u202Ehs.exe") << "setup\\u{202e}hs.exe";
    QTest::newRow("isolate and mark")
        << QStringLiteral("\u2067x\u2069\u200F") << "\\u{2067}x\\u{2069}\\u{200f}";
    QTest::newRow("zero-width space") << QStringLiteral("a\u200Bb") << "a\\u{200b}b";
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << "a\\u{2028}b";
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "\\u{d800}";
    QTest::newRow("letters of other scripts kept")
        << QStringLiteral("下载 😀 é") << QStringLiteral("下载 😀 é");
}

void tst_ServerText::visible()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ServerText::visible(text), shown);
    QCOMPARE(ServerText::quoted(text), u'“' + shown + u'”');
}

void tst_ServerText::quotedIsBounded()
{
    const QString quoted = ServerText::quoted(hostile);
    QVERIFY(quoted.startsWith(u'“'));
    QVERIFY(quoted.endsWith(QStringLiteral("…”")));
    // The three extra characters are the opening mark, the ellipsis and the closing mark.
    QVERIFY(quoted.size() <= ServerText::maximumLength + 3);
    QVERIFY(!quoted.contains(QChar(0x1b)));
    // escapes are never cut in half
    const QString endless = ServerText::quoted(QByteArray(500, '\x1b'));
    // Each byte 0x1b turns into the four characters \x1b, so maximumLength / 4 whole escapes fit
    // and the rest gives way to the ellipsis.
    QCOMPARE(endless,
        u'“' + QStringLiteral("\\x1b").repeated(ServerText::maximumLength / 4)
            + QStringLiteral("…”"));
}

void tst_ServerText::logWriterEscapes()
{
    // keep() goes in before writeVisibly(), so that it receives the text already escaped;
    // installed afterwards, it would take the place of the handler in force.
    const QtMessageHandler before = qInstallMessageHandler(&keep);
    LogCategories::writeVisibly();
    // Without noquote() QDebug would quote and escape the strings itself, hiding whether the log
    // writer does so.
    qCWarning(lcUpdate).noquote() << "could not fetch -" << QString::fromLatin1(hostile)
                                  << QStringLiteral("\nforged line \u202E");
    // Restored before the checks, since a failing QCOMPARE returns at once and would leave keep()
    // installed.
    qInstallMessageHandler(before);

    QCOMPARE(logged.size(), 1);
    const QString line = logged.first();
    QVERIFY2(line.contains(QStringLiteral("browser\\x1b]0;PWNED\\x07\\x1b[2J")), qPrintable(line));
    QVERIFY(line.contains(QStringLiteral("\\x0aforged line \\u{202e}")));
    // The control category includes line ends and the escape character; the format category
    // includes the override U+202E.
    for (const QChar c : line)
        QVERIFY2(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format,
            qPrintable(line));
}

QTEST_GUILESS_MAIN(tst_ServerText)
#include "tst_servertext.moc"
