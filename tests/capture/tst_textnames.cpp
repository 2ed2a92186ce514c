/*
 * Runs tables of inputs against the number reading and rounding, the name made of a capture time,
 * the cleaning of a file name and the naming of a file by a text's first line or characters. A
 * function ending in _data() declares the columns and fills the rows, and the slot of the same
 * name without that ending runs once for each row. Columns are fetched by name, so a column
 * renamed or given another type must change in both places. Nothing is kept between rows, so each
 * can be run alone. The firstChars() rows meet the number rules a second time, now through the
 * length of a whole name.
 */
#include "capture/BoxNumber.h"
#include "capture/CaptureTimeName.h"
#include "capture/TextName.h"
#include "shared/UsableFileName.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <limits>

// The rules that turn a dropped text or the capture time into a file name, and the reading of
// numbers typed into settings boxes.
class tst_TextNames final : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNumberTheTextBeginsWith_data();
    void readsTheNumberTheTextBeginsWith();
    void roundsHalfToEvenWithinRange_data();
    void roundsHalfToEvenWithinRange();
    void NewNowFollowsTheRegionalFormats_data();
    void NewNowFollowsTheRegionalFormats();
    void usableFileNameReplacesInOrder_data();
    void usableFileNameReplacesInOrder();
    void firstLine_data();
    void firstLine();
    void firstChars_data();
    void firstChars();
};

// The longest beginning of the text that forms a number counts, and the rest is dropped without an
// error. Text that begins with no number gives 0, so a caller cannot tell "abc" or an empty box
// from a typed 0.
void tst_TextNames::readsTheNumberTheTextBeginsWith_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");

    QTest::newRow("digits") << "10" << 10.0;
    QTest::newRow("leading zeros") << "00009" << 9.0;
    QTest::newRow("leading blanks and tab") << " \t 42" << 42.0;
    QTest::newRow("decimal point") << "2.5" << 2.5;
    QTest::newRow("fraction only") << ".75" << 0.75;
    QTest::newRow("minus sign") << "-3.5" << -3.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("exponent") << "1.5e3" << 1500.0;
    // 25 times ten to the power -1 is 2.5; the exponent letter may be upper or lower case.
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    // The letter belongs to the number only when digits follow it, so reading falls back to the 4
    // in front instead of failing as a whole.
    QTest::newRow("exponent without digits stops") << "4e" << 4.0;
    QTest::newRow("stops at a letter") << "12abc" << 12.0;
    QTest::newRow("stops at a second point") << "1.2.3" << 1.2;
    QTest::newRow("stops at an inner blank") << "1 2" << 1.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    // Unicode counts both characters as decimal digits and QChar::isDigit() accepts them, so a
    // reader built on that call would give 12 here.
    QTest::newRow("full-width digits are no number") << QStringLiteral("\uFF11\uFF12") << 0.0;
}

void tst_TextNames::readsTheNumberTheTextBeginsWith()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    // QCOMPARE allows doubles a small relative difference, which suits 1.2, a value without an
    // exact binary form. Against an expected 0.0 that allowance shrinks to nothing, so the rows
    // without a number must give zero itself.
    QCOMPARE(BoxNumber::read(text), number);
}

// Rounding comes before the range check. With a minimum of 0, -0.5 rounds to 0 and fits, while
// -0.6 rounds to -1 and is refused. Checking first would refuse both. A half goes to the even
// neighbour: 2.5 to 2, but 3.5 to 4.
void tst_TextNames::roundsHalfToEvenWithinRange_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("fits");
    // Looked at only when fits is true; the 0 in the other rows just fills the column.
    QTest::addColumn<int>("whole");

    // The whole range of int, for rows that are about rounding, so that no limit gets in their
    // way.
    const int intMin = std::numeric_limits<int>::min();
    const int intMax = std::numeric_limits<int>::max();
    QTest::newRow("2.5 to even 2") << 2.5 << intMin << intMax << true << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << intMin << intMax << true << 4;
    QTest::newRow("2.6 up") << 2.6 << intMin << intMax << true << 3;
    QTest::newRow("2.4 down") << 2.4 << intMin << intMax << true << 2;
    QTest::newRow("-2.5 to even -2") << -2.5 << intMin << intMax << true << -2;
    QTest::newRow("-3.5 to even -4") << -3.5 << intMin << intMax << true << -4;
    QTest::newRow("-0.5 to zero") << -0.5 << 0 << intMax << true << 0;
    QTest::newRow("-0.6 below zero") << -0.6 << 0 << intMax << false << 0;
    QTest::newRow("largest int") << 2147483647.0 << intMin << intMax << true << intMax;
    QTest::newRow("one above int") << 2147483648.0 << intMin << intMax << false << 0;
    // A double holds this half exactly. Its neighbours are 2147483647 and 2147483648; the even one
    // is the upper, one above the largest int, so there is no result.
    QTest::newRow("half above int rounds to even, outside")
        << 2147483647.5 << intMin << intMax << false << 0;
    QTest::newRow("16-bit top") << 32767.0 << -32768 << 32767 << true << 32767;
    QTest::newRow("16-bit overflow") << 32768.0 << -32768 << 32767 << false << 0;
    // Converting an infinite double to int is undefined in C++, so the range has to be settled
    // while the value is still a double.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << intMin << intMax
                              << false << 0;
}

void tst_TextNames::roundsHalfToEvenWithinRange()
{
    QFETCH(double, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(bool, fits);
    QFETCH(int, whole);

    const std::optional<int> result = BoxNumber::toInt(value, min, max);
    QCOMPARE(result.has_value(), fits);
    // A failed QCOMPARE leaves the slot, so here result holds a value whenever fits is true, and
    // reading it is defined.
    if (fits)
        QCOMPARE(*result, whole);
}

// The name is the locale's date, a blank and the locale's time, with "-" for each colon and
// without the time zone. The slashes of a date stay, so the result can still need
// usableFileName(), which drops them. The expected texts rest on the locale data built into Qt:
// other data there can change a row although captureTimeName() is the same.
void tst_TextNames::NewNowFollowsTheRegionalFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("name");

    // Hour, minute and second have one digit each, which shows that padding follows the locale: 09
    // for sv_SE, 9 for en_US.
    const QTime morning(9, 5, 3);
    QTest::newRow("sv_SE year-month-day") << "sv_SE" << morning << "2013-10-16 09-05-03";
    QTest::newRow("en_US slashes and AM") << "en_US" << morning << "10/16/13 9-05-03 AM";
    QTest::newRow("en_US afternoon") << "en_US" << QTime(13, 45, 59) << "10/16/13 1-45-59 PM";
    QTest::newRow("de_DE") << "de_DE" << morning << "16.10.13 09-05-03";
    QTest::newRow("C") << "C" << morning << "16 Oct 2013 09-05-03";
    QTest::newRow("zh_CN zone in front") << "zh_CN" << morning << "2013/10/16 09-05-03";
    QTest::newRow("ca_ES zone in parentheses") << "ca_ES" << morning << "16/10/13 9-05-03";
    // The words for the part of the day stay, while the comma and the zone behind them go.
    QTest::newRow("sq_AL zone after a comma")
        << "sq_AL" << morning << "16.10.13 9-05-03 E PARADITES";
    QTest::newRow("yue_HK zone in brackets")
        << "yue_HK" << morning << QStringLiteral("2013/10/16 \u4E0A\u53489-05-03");
    // Letters in quotes within a format are plain text, not fields, so both abbreviations belong
    // to the name.
    QTest::newRow("bg_BG quoted letters stay")
        << "bg_BG" << morning << QStringLiteral("16.10.13 \u0433. 9-05-03 \u0447.");
    // This locale parts the time with words, so there is no colon to replace and its blanks stay.
    QTest::newRow("fr_CA no colons") << "fr_CA" << morning << "2013-10-16 09 h 05 min 03 s";
    // At 00:00:00 the time is left out together with the blank before it. Half a second later it
    // is still left out, as milliseconds do not count; one second later it appears.
    QTest::newRow("midnight: the date alone") << "de_DE" << QTime(0, 0) << "16.10.13";
    QTest::newRow("midnight counts to the second") << "de_DE" << QTime(0, 0, 0, 500) << "16.10.13";
    QTest::newRow("a second after midnight") << "de_DE" << QTime(0, 0, 1) << "16.10.13 00-00-01";
    QTest::newRow("noon") << "en_US" << QTime(12, 0) << "10/16/13 12-00-00 PM";
}

void tst_TextNames::NewNowFollowsTheRegionalFormats()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, name);

    // The time is local, so its zone differs from machine to machine; the expected names can hold
    // everywhere only because they show none.
    QCOMPARE(captureTimeName(QDateTime(QDate(2013, 10, 16), time), QLocale(locale)), name);
}

// Some characters are replaced by a look-alike, others are dropped, and dots and dashes are taken
// off the front last. That order matters: "../../etc/passwd" loses its slashes, giving
// "....etcpasswd", and then its dots. Taking the dots off first would stop at the first slash and
// leave "..etcpasswd".
void tst_TextNames::usableFileNameReplacesInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("checked");

    QTest::newRow("colon, slash, question mark") << "a:b/c?d" << QStringLiteral("a\uFF1Abc\uFF1Fd");
    QTest::newRow("backslash and star go") << "x\\y*z"
                                           << "xyz";
    // Both marks become the same closing one; opening and closing are not told apart.
    QTest::newRow("quotation mark") << "say \"hi\"" << QStringLiteral("say \u201Dhi\u201D");
    QTest::newRow("angle brackets") << "<b>" << QStringLiteral("\u300Ab\u300B");
    QTest::newRow("every occurrence") << "::??" << QStringLiteral("\uFF1A\uFF1A\uFF1F\uFF1F");
    QTest::newRow("others stay") << " a|b. "
                                 << " a|b. ";
    // Line breaks and tabs leave no blank behind, so the words on either side join.
    QTest::newRow("line breaks and tabs go") << "line1\r\nline2\tend\n"
                                             << "line1line2end";
    // The literal is split before "b" because a \x escape takes in all hex digits that follow it.
    // The zero character is appended on its own, since fromLatin1() stops at the first one in a C
    // string.
    QTest::newRow("every control character goes") << QString::fromLatin1(
                                                         "a\x01\x08\x0B\x0C\x1B\x1F\x7F"
                                                         "b")
            + QChar(u'\0') << "ab";
    // Unicode counts U+0080 as a control character too, yet it stays, so the rule cannot go by
    // that category alone.
    QTest::newRow("beyond the controls stays")
        << QStringLiteral("\u00A0\u0080x ~") << QStringLiteral("\u00A0\u0080x ~");
    QTest::newRow("full-width forms are not touched again")
        << QStringLiteral("\uFF1A") << QStringLiteral("\uFF1A");
    QTest::newRow("a path up and out stays in its folder") << "../../etc/passwd"
                                                           << "etcpasswd";
    QTest::newRow("a deeper path loses its dots in front") << "../../../../tmp/x"
                                                           << "tmpx";
    // a name that begins with "." is hidden, one that begins with "-" an option to a command
    QTest::newRow("a dot alone") << "."
                                 << "";
    // The result can be empty for a name that was not, so a caller cannot count on getting a
    // character back.
    QTest::newRow("two dots") << ".."
                              << "";
    QTest::newRow("hidden name") << ".bashrc"
                                 << "bashrc";
    QTest::newRow("an option") << "-rf"
                               << "rf";
    QTest::newRow("dots and dashes in turn") << "-.-.x"
                                             << "x";
    QTest::newRow("dots and dashes within stay") << "a.b-c."
                                                 << "a.b-c.";
    // The blank ends the run of dots and dashes at the front before it has begun, so the dot
    // behind it stays.
    QTest::newRow("a blank in front hides nothing") << " .x"
                                                    << " .x";
    // format characters show a name as other than it is
    QTest::newRow("right-to-left override")
        << QStringLiteral("invoice\u202Etxt.exe") << QStringLiteral("invoicetxt.exe");
    QTest::newRow("isolates, marks, byte-order mark")
        << QStringLiteral("a\u2066b\u2069c\u200Fd\u061Ce\uFEFFf") << "abcdef";
    QTest::newRow("zero-width and soft hyphen")
        << QStringLiteral("a\u200Bb\u200Dc\u00ADd") << "abcd";
    // In UTF-16 this character is a pair of surrogates, and neither half alone counts as a format
    // character, so the check has to look at whole code points.
    QTest::newRow("a format character beyond the basic plane")
        << QStringLiteral("a\U000E0041b") << "ab";
    // The override goes first, which brings the dot to the front, where it is taken off as well.
    QTest::newRow("an override hides no dot in front")
        << QStringLiteral("\u202E.hidden") << "hidden";
    QTest::newRow("accents and emoji stay")
        << QStringLiteral("e\u0301\U0001F600") << QStringLiteral("e\u0301\U0001F600");
    QTest::newRow("windows path") << "C:\\Windows\\x" << QStringLiteral("C\uFF1AWindowsx");
    QTest::newRow("empty") << ""
                           << "";
}

void tst_TextNames::usableFileNameReplacesInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, checked);
    QCOMPARE(usableFileName(name), checked);
}

// The line ends at the first LF, and one CR right before it goes with it. A text without LF, or
// with nothing before it, gives a single blank and not an empty name.
void tst_TextNames::firstLine_data()
{
    QTest::addColumn<QString>("txt");
    QTest::addColumn<QString>("name");

    QTest::newRow("first of two lines") << "hello\r\nworld"
                                        << "hello";
    QTest::newRow("a gathering names by its first text") << "one\r\ntwo\r\n"
                                                         << "one";
    QTest::newRow("one line without CR LF") << "just this"
                                            << " ";
    QTest::newRow("begins with CR LF") << "\r\nsecond"
                                       << " ";
    QTest::newRow("empty text") << ""
                                << " ";
    QTest::newRow("LF alone ends the line") << "a\nb\r\nc"
                                            << "a";
    QTest::newRow("the CR before the LF belongs to the line end") << "abc\r\ndef\n"
                                                                  << "abc";
    // Of the two CRs only the one next to the LF is taken off; the other stays in the name.
    QTest::newRow("only one CR belongs to the line end") << "abc\r\r\nd"
                                                         << "abc\r";
    QTest::newRow("begins with LF") << "\nsecond"
                                    << " ";
    QTest::newRow("a line of CR alone") << "\r\nsecond"
                                        << " ";
    QTest::newRow("non-ASCII first line")
        << QStringLiteral("gr\u00FC\u00DFe \u4E2D\U0001F600\nzwei")
        << QStringLiteral("gr\u00FC\u00DFe \u4E2D\U0001F600");
    QTest::newRow("lone CR does not end the line") << "a\rb"
                                                   << " ";
    QTest::newRow("one character") << "x\r\n"
                                   << "x";
}

void tst_TextNames::firstLine()
{
    QFETCH(QString, txt);
    QFETCH(QString, name);
    // The function takes UTF-8 bytes, so the non-ASCII row also checks that they are decoded
    // again.
    QCOMPARE(TextName::firstLine(txt.toUtf8()), name);
}

// The typed length is read, rounded half to even and then brought into 0 to 251. The column logged
// is true where that last step changed the number, which is when a warning is due.
void tst_TextNames::firstChars_data()
{
    QTest::addColumn<QString>("txt");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("logged");

    QTest::newRow("first ten") << "abcdefghijklmnop"
                               << "10"
                               << "abcdefghij" << false;
    QTest::newRow("shorter text whole") << "abcde"
                                        << "20"
                                        << "abcde" << false;
    QTest::newRow("2.5 rounds to 2") << "abcdef"
                                     << "2.5"
                                     << "ab" << false;
    QTest::newRow("3.5 rounds to 4") << "abcdef"
                                     << "3.5"
                                     << "abcd" << false;
    QTest::newRow("blanks before the number") << "abcdef"
                                              << "  3"
                                              << "abc" << false;
    QTest::newRow("letters only give 0") << "abcdef"
                                         << "ten"
                                         << "" << false;
    QTest::newRow("empty box gives 0") << "abcdef"
                                       << ""
                                       << "" << false;
    // CR and LF count as one character each, and nothing is cleaned here, so four characters end
    // behind the line break.
    QTest::newRow("line break is kept") << "ab\r\ncd"
                                        << "4"
                                        << "ab\r\n"
                                        << false;
    // The three characters take 3 + 3 + 2 = 8 bytes in UTF-8; a cut after three bytes would leave
    // only the first.
    QTest::newRow("multi-byte characters are counted as characters")
        << QStringLiteral("\u4E2D\u6587\u00FC\u4E2D") << "3" << QStringLiteral("\u4E2D\u6587\u00FC")
        << false;
    // The emoji is one character but two UTF-16 units, so a cut after two units would split it.
    QTest::newRow("characters beyond the basic plane stay whole")
        << QStringLiteral("a\U0001F600b") << "2" << QStringLiteral("a\U0001F600") << false;
    // Rounded to 0 before the range is looked at, so there is no warning, unlike for -1.
    QTest::newRow("-0.4 rounds to 0") << "abc"
                                      << "-0.4"
                                      << "" << false;
    // a setting that could never name a file is brought within a name's length, not failed on
    QTest::newRow("negative is 0") << "abc"
                                   << "-1"
                                   << "" << true;
    // The warning concerns the setting and not the text: "abc" is far shorter than 251 and comes
    // back whole.
    QTest::newRow("beyond 32 bits is the longest name") << "abc"
                                                        << "3e9"
                                                        << "abc" << true;
    QTest::newRow("the longest name") << QString(300, u'x') << "251" << QString(251, u'x') << false;
    QTest::newRow("past the longest name")
        << QString(300, u'x') << "252" << QString(251, u'x') << true;
}

void tst_TextNames::firstChars()
{
    QFETCH(QString, txt);
    QFETCH(QString, xText);
    QFETCH(QString, name);
    QFETCH(bool, logged);

    // Has to be set up before the call that warns. The test fails if the announced warning does
    // not come.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^\\[textName\\] text4 .* is outside 0 to 251")));
    QCOMPARE(TextName::firstChars(txt.toUtf8(), xText), name);
}

// Strings and dates need no display, so an application object without a user interface is enough.
QTEST_GUILESS_MAIN(tst_TextNames)
#include "tst_textnames.moc"
