/*
 * Feeds texts and raw bytes to TextCapture and checks what comes out: files in a temporary folder,
 * the captured and captureFailed signals, and the gathered buffer. Before each row init() makes a
 * new folder and new settings in automatic mode; a test then adjusts the settings, builds its
 * capture with newCapture() and drops text on it. Results are checked right after the call, with
 * no event loop, so writing and signalling must be finished when capture() or saveGathering()
 * returns. In manual mode texts collect in the buffer until saveGathering() writes them through
 * the same naming rules.
 */
#include "TestFiles.h"
#include "capture/TextCapture.h"
#include "settings/SettingsRecord.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Dropped text written at once or gathered, the text files it makes, and the menu item "save".
class tst_TextCapture final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesTheFileByTheTextRule_data();
    void namesTheFileByTheTextRule();
    void writesUtf8WithoutByteOrderMark();
    void writesALongTextWhole();
    void writesTheDroppedBytesAsTheyCame_data();
    void writesTheDroppedBytesAsTheyCame();
    void aMissingFolderIsMadeWithItsParents();
    void aTextNeverReplacesAnEarlierFile();
    void aNameFromTheTextCannotLeaveItsFolder_data();
    void aNameFromTheTextCannotLeaveItsFolder();
    void aFirstLineTooLongForTheFileSystemIsCut();
    void aTextThatCannotBeWrittenShowsTheFailure_data();
    void aTextThatCannotBeWrittenShowsTheFailure();
    void gatheredTextsAreSavedAsOneFile();
    void aFailedSaveKeepsTheGathering();
    void switchingToAutomaticWritesAtOnceAndDisablesSave();

private:
    // The capture keeps following m_settings after it is built, so it must not outlive them; the
    // tests hold it in a local variable or a temporary.
    std::unique_ptr<TextCapture> newCapture();
    QStringList files() const;
    QByteArray contentOf(const QString &fileName) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsRecord> m_settings;
};

void tst_TextCapture::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<SettingsRecord>();
    // TextRule is not set here. Tests that depend on a name choose their rule, except
    // aFailedSaveKeepsTheGathering, which relies on the default naming by time.
    m_settings->setText(Setting::TextFolder, m_dir->path());
    m_settings->setCode(Setting::SaveMode, int(SaveMode::Automatic));
}

std::unique_ptr<TextCapture> tst_TextCapture::newCapture()
{
    CaptureClock clock;
    // A fixed moment makes names predictable: 9:05:03 must come out padded, as "2013-10-16
    // 09-05-03". It also puts all captures of a test in the same second, which forces name
    // clashes.
    clock.now = [] { return QDateTime(QDate(2013, 10, 16), QTime(9, 5, 3)); };
    clock.locale = [] { return QLocale(QLocale::Swedish, QLocale::Sweden); };
    return std::make_unique<TextCapture>(*m_settings, clock);
}

QStringList tst_TextCapture::files() const
{
    // Hidden files are listed too, so a stray ".txt" or a leftover dot file would fail the
    // comparison. Sorting by name gives the expected lists a fixed order.
    return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray tst_TextCapture::contentOf(const QString &fileName) const
{
    return TestFiles::read(m_dir->filePath(fileName));
}

void tst_TextCapture::namesTheFileByTheTextRule_data()
{
    QTest::addColumn<int>("rule");
    // The number of characters is text, as the setting holds it, so that rows can pass "x", "2.5"
    // or "1e10".
    QTest::addColumn<QString>("text4");
    QTest::addColumn<QString>("txt");
    QTest::addColumn<QString>("fileName");

    const int firstLine = int(TextRule::FirstLine);
    const int firstChars = int(TextRule::FirstChars);
    const int time = int(TextRule::CaptureTime);
    QTest::newRow("first line") << firstLine << "10"
                                << "Title\r\nbody"
                                << "Title.txt";
    // With no line break there is no finished first line, and the rule yields one blank. A blank
    // is not an empty name, so the capture time does not step in.
    QTest::newRow("first line of one line is a blank") << firstLine << "10"
                                                       << "one line"
                                                       << " .txt";
    QTest::newRow("first line cleaned") << firstLine << "10"
                                        << "a:b/c?d\r\n"
                                        << QStringLiteral("a\uFF1Abc\uFF1Fd.txt");
    QTest::newRow("first line ends at LF") << firstLine << "10"
                                           << "Title\nbody\n"
                                           << "Title.txt";
    QTest::newRow("first line without the CR of its CR LF") << firstLine << "10"
                                                            << "Title\r\nbody"
                                                            << "Title.txt";
    // Tab, escape and delete vanish from the name. The literal is split because "\x7Fc" would be
    // read as one longer hex escape.
    QTest::newRow("first line with control characters") << firstLine << "10"
                                                        << "a\tb\x1B\x7F"
                                                           "c\nrest"
                                                        << "abc.txt";
    // Characters are counted before cleaning: the first six are a, b, LF, c, d and CR, and without
    // the line breaks "abcd" is left.
    QTest::newRow("first X across a line break") << firstChars << "6"
                                                 << "ab\ncd\r\nef"
                                                 << "abcd.txt";
    QTest::newRow("first X") << firstChars << "4"
                             << "abcdefgh"
                             << "abcd.txt";
    // The fraction adds no character: 2.5 takes two.
    QTest::newRow("first X, X = 2.5") << firstChars << "2.5"
                                      << "abcdefgh"
                                      << "ab.txt";
    // a name with nothing left would be the hidden ".txt": the capture time names it
    QTest::newRow("first X, letters give the empty name, named by time")
        << firstChars << "x"
        << "abc"
        << "2013-10-16 09-05-03.txt";
    // A count of 0 takes nothing, and the empty name falls back to the capture time.
    QTest::newRow("first X, negative X is 0, named by time") << firstChars << "-5"
                                                             << "abc"
                                                             << "2013-10-16 09-05-03.txt";
    QTest::newRow("first X, X = 100000 takes what there is") << firstChars << "100000"
                                                             << "abc"
                                                             << "abc.txt";
    QTest::newRow("first X, X beyond 32 bits takes what there is") << firstChars << "1e10"
                                                                   << "abc"
                                                                   << "abc.txt";
    // Leading dots are removed, which leaves nothing of "..." and so brings in the capture time.
    QTest::newRow("first line of dots, named by time") << firstLine << "10"
                                                       << "...\r\nbody"
                                                       << "2013-10-16 09-05-03.txt";
    // Without its leading dash the name cannot be taken for an option by a shell command.
    QTest::newRow("first line an option") << firstLine << "10"
                                          << "-rf\r\nbody"
                                          << "rf.txt";
    QTest::newRow("first line hidden") << firstLine << "10"
                                       << ".bashrc\r\n"
                                       << "bashrc.txt";
    // U+202E makes what follows display backwards, so "txt.exe" would read as "exe.txt". It is
    // removed, and the name shows its real order.
    QTest::newRow("first line with a right-to-left override")
        << firstLine << "10" << QStringLiteral("invoice\u202Etxt.exe\r\n") << "invoicetxt.exe.txt";
    // These characters are invisible; a name made of them alone would look empty, so they count as
    // nothing.
    QTest::newRow("first line of format characters only, named by time")
        << firstLine << "10" << QStringLiteral("\u2066\u200F\u061C\uFEFF\r\n")
        << "2013-10-16 09-05-03.txt";
    QTest::newRow("capture time") << time << "10"
                                  << "anything"
                                  << "2013-10-16 09-05-03.txt";
    // Empty text behaves like a single line without a break and gives the blank name; under the
    // first X rule below it gives the capture time.
    QTest::newRow("empty text, first line") << firstLine << "10"
                                            << ""
                                            << " .txt";
    QTest::newRow("empty text, first X") << firstChars << "10"
                                         << ""
                                         << "2013-10-16 09-05-03.txt";
    QTest::newRow("empty text, capture time") << time << "10"
                                              << ""
                                              << "2013-10-16 09-05-03.txt";
}

void tst_TextCapture::namesTheFileByTheTextRule()
{
    QFETCH(int, rule);
    QFETCH(QString, text4);
    QFETCH(QString, txt);
    QFETCH(QString, fileName);

    m_settings->setCode(Setting::TextRule, rule);
    m_settings->setText(Setting::FirstCharsCount, text4);
    const auto capture = newCapture();
    QSignalSpy captured(capture.get(), &TextCapture::captured);
    QSignalSpy failed(capture.get(), &TextCapture::captureFailed);

    capture->capture(txt);

    QCOMPARE(files(), QStringList{ fileName });
    // CR LF is added even when the text already ends in a line break: "Title\nbody\n" is stored as
    // "Title\nbody\n\r\n". Line breaks inside the text stay as they are.
    QCOMPARE(contentOf(fileName), txt.toUtf8() + "\r\n");
    QCOMPARE(captured.size(), 1);
    QCOMPARE(failed.size(), 0);
    // In automatic mode nothing is gathered, so there is nothing to save.
    QVERIFY(!capture->isSaveEnabled());
}

void tst_TextCapture::writesUtf8WithoutByteOrderMark()
{
    // Two characters are the two Chinese ones, so the name itself is tested outside ASCII as well.
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstChars));
    m_settings->setText(Setting::FirstCharsCount, QStringLiteral("2"));
    const QString txt = QStringLiteral("\u4E2D\u6587 caf\u00E9 \U0001F600\r\nline two\n");
    newCapture()->capture(txt);

    const QString fileName = QStringLiteral("\u4E2D\u6587.txt");
    QCOMPARE(files(), QStringList{ fileName });
    QCOMPARE(contentOf(fileName),
        QByteArray("\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9 \xF0\x9F\x98\x80\r\nline two\n\r\n"));
}

// The 65535 letters put the first half of U+1F600 at index 65535 and the second at 65536. If each
// piece were converted on its own, both halves would turn into replacement characters and the file
// would differ from txt.toUtf8().
void tst_TextCapture::writesALongTextWhole()
{
    // long enough to be written in several pieces, with a character of two UTF-16 units across
    // the first border between pieces
    const QString txt
        = QString(64 * 1024 - 1, u'a') + QStringLiteral("\U0001F600") + QString(200000, u'\u00E9');
    m_settings->setCode(Setting::TextRule, int(TextRule::CaptureTime));
    newCapture()->capture(txt);

    QCOMPARE(contentOf(QStringLiteral("2013-10-16 09-05-03.txt")), txt.toUtf8() + "\r\n");
}

void tst_TextCapture::writesTheDroppedBytesAsTheyCame_data()
{
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80\nnext")
                           << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80\nnext\r\n");
    // Lengths are given because a NUL would end the literal early: three bytes of mark, x, NUL and
    // y make 6, and CR LF makes 8.
    QTest::newRow("byte-order mark and NUL stay")
        << QByteArray("\xEF\xBB\xBFx\0y", 6) << QByteArray("\xEF\xBB\xBFx\0y\r\n", 8);
    // bytes in a source's own encoding are kept, not replaced: nothing of the text is lost
    QTest::newRow("not UTF-8") << QByteArray("caf\xE9 a\xFF") << QByteArray("caf\xE9 a\xFF\r\n");
    // E4 B8 are the first two of the three bytes of U+4E2D; the unfinished character is written as
    // it came.
    QTest::newRow("cut within a character")
        << QByteArray("ab\xE4\xB8") << QByteArray("ab\xE4\xB8\r\n");
}

void tst_TextCapture::writesTheDroppedBytesAsTheyCame()
{
    QFETCH(QByteArray, dropped);
    QFETCH(QByteArray, written);

    m_settings->setCode(Setting::TextRule, int(TextRule::CaptureTime));
    // Passing a QByteArray picks the overload for raw bytes. A detour through QString would
    // replace the invalid ones.
    newCapture()->capture(dropped);

    QCOMPARE(contentOf(QStringLiteral("2013-10-16 09-05-03.txt")), written);
}

void tst_TextCapture::aMissingFolderIsMadeWithItsParents()
{
    // as the built-in folders are on a fresh machine
    const QString folder = m_dir->filePath(QStringLiteral("home/Documents"));
    // Neither "home" nor "Documents" exists yet, so both levels have to be made during the
    // capture.
    m_settings->setText(Setting::TextFolder, folder);
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstLine));
    const auto capture = newCapture();
    QSignalSpy captured(capture.get(), &TextCapture::captured);

    capture->capture(QStringLiteral("first\nsecond"));

    QCOMPARE(captured.size(), 1);
    QCOMPARE(
        TestFiles::read(folder + QStringLiteral("/first.txt")), QByteArray("first\nsecond\r\n"));
}

void tst_TextCapture::aTextNeverReplacesAnEarlierFile()
{
    m_settings->setCode(Setting::TextRule, int(TextRule::CaptureTime));
    const auto capture = newCapture();
    // three texts within the same second
    capture->capture(QStringLiteral("first"));
    capture->capture(QStringLiteral("second"));
    capture->capture(QStringLiteral("third"));

    // The number goes before ".txt" and counts up from 1. "(" sorts before ".", so the numbered
    // files are listed ahead of the first one.
    QCOMPARE(files(),
        QStringList({ "2013-10-16 09-05-03(1).txt", "2013-10-16 09-05-03(2).txt",
            "2013-10-16 09-05-03.txt" }));
    QCOMPARE(contentOf(QStringLiteral("2013-10-16 09-05-03.txt")), QByteArray("first\r\n"));
    QCOMPARE(contentOf(QStringLiteral("2013-10-16 09-05-03(2).txt")), QByteArray("third\r\n"));
}

void tst_TextCapture::aNameFromTheTextCannotLeaveItsFolder_data()
{
    QTest::addColumn<QString>("txt");
    QTest::addColumn<QString>("fileName");

    // Without its slashes the line is "....escaped", and the leading dots go too.
    QTest::newRow("parent folders") << "../../escaped\r\n"
                                    << "escaped.txt";
    // Only the slashes are lost here, which joins the folder and the file into one plain name.
    QTest::newRow("absolute path") << "/tmp/escaped\r\n"
                                   << "tmpescaped.txt";
    QTest::newRow("backslashes") << "..\\..\\escaped\r\n"
                                 << "escaped.txt";
    QTest::newRow("dot") << ".\r\n"
                         << "2013-10-16 09-05-03.txt";
    QTest::newRow("dot dot") << "..\r\n"
                             << "2013-10-16 09-05-03.txt";
}

void tst_TextCapture::aNameFromTheTextCannotLeaveItsFolder()
{
    QFETCH(QString, txt);
    QFETCH(QString, fileName);

    // the text folder sits two levels down, so that a way out would land in the temporary folder
    const QString folder = m_dir->filePath(QStringLiteral("one/two"));
    QVERIFY(QDir().mkpath(folder));
    m_settings->setText(Setting::TextFolder, folder);
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstLine));
    newCapture()->capture(txt);

    // All three levels are checked: one step up would land in "one", two steps in the temporary
    // folder itself. files() lists no folders, so "one" does not count there.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{ fileName });
    QCOMPARE(files(), QStringList());
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("one"))).entryList(QDir::Files | QDir::Hidden),
        QStringList());
}

void tst_TextCapture::aFirstLineTooLongForTheFileSystemIsCut()
{
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstLine));
    const QString line(1000, u'x');
    const auto capture = newCapture();
    capture->capture(line + QStringLiteral("\r\nrest"));
    capture->capture(line + QStringLiteral("\r\nagain"));

    // Both names are 255 characters long, the usual limit on Linux: 251 + 4 for ".txt", and 248 +
    // 3 for "(1)" + 4. The stem is cut further to make room for the number.
    QCOMPARE(files(), QStringList({ QString(248, u'x') + "(1).txt", QString(251, u'x') + ".txt" }));
}

void tst_TextCapture::aTextThatCannotBeWrittenShowsTheFailure_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text4");

    // a file stands where a folder would have to be made
    QTest::newRow("folder that cannot be made")
        << "blocked/texts" << int(TextRule::CaptureTime) << "10";
    QTest::newRow("folder that cannot be made, first X")
        << "blocked/texts" << int(TextRule::FirstChars) << "3";
}

void tst_TextCapture::aTextThatCannotBeWrittenShowsTheFailure()
{
    QFETCH(QString, folder);
    QFETCH(int, rule);
    QFETCH(QString, text4);

    // A plain file in the way makes creating the folder fail for every user, even root, whom
    // missing write permission would not stop.
    QVERIFY(TestFiles::write(m_dir->filePath(QStringLiteral("blocked")), "a file"));
    m_settings->setText(Setting::TextFolder, m_dir->filePath(folder));
    m_settings->setCode(Setting::TextRule, rule);
    m_settings->setText(Setting::FirstCharsCount, text4);
    const auto capture = newCapture();
    QSignalSpy captured(capture.get(), &TextCapture::captured);
    QSignalSpy failed(capture.get(), &TextCapture::captureFailed);

    capture->capture(QStringLiteral("lost"));

    QCOMPARE(captured.size(), 0);
    QCOMPARE(failed.size(), 1);
    // Folders and hidden entries are listed as well, so the failed attempt must leave nothing
    // behind, not even a temporary file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{ "blocked" });
}

void tst_TextCapture::gatheredTextsAreSavedAsOneFile()
{
    m_settings->setCode(Setting::SaveMode, int(SaveMode::Manual));
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstLine));
    const auto capture = newCapture();
    QSignalSpy captured(capture.get(), &TextCapture::captured);
    QSignalSpy saveEnabled(capture.get(), &TextCapture::saveEnabledChanged);
    // True while the next text would start the buffer afresh; before the first text there is
    // nothing to save either.
    QVERIFY(capture->newGathering());
    QVERIFY(!capture->isSaveEnabled());

    capture->capture(QStringLiteral("alpha"));
    capture->capture(QStringLiteral("beta"));

    // Each text goes into the buffer followed by CR LF, so the gathering always ends in a line
    // break.
    QCOMPARE(capture->gatheredText(), QStringLiteral("alpha\r\nbeta\r\n"));
    QVERIFY(!capture->newGathering());
    QVERIFY(capture->isSaveEnabled());
    // Two texts but one signal: it is sent when the state changes, not for each text.
    QCOMPARE(saveEnabled.size(), 1);
    QCOMPARE(saveEnabled.at(0).at(0).toBool(), true);
    // Taking a text into the buffer counts as captured, though no file exists yet; the save below
    // adds a third signal.
    QCOMPARE(captured.size(), 2);
    QVERIFY(files().isEmpty());

    capture->saveGathering();

    QCOMPARE(files(), QStringList{ "alpha.txt" });
    // The buffer is written like any other text: its first line gives the name, and one more CR LF
    // follows the one that ends "beta".
    QCOMPARE(contentOf(QStringLiteral("alpha.txt")), QByteArray("alpha\r\nbeta\r\n\r\n"));
    QCOMPARE(captured.size(), 3);
    QVERIFY(capture->newGathering());
    QVERIFY(!capture->isSaveEnabled());
    QCOMPARE(saveEnabled.size(), 2);

    // the buffer is not cleared by the save, but the next text starts a new gathering
    QCOMPARE(capture->gatheredText(), QStringLiteral("alpha\r\nbeta\r\n"));
    // Because newGathering() is true again, this text replaces the buffer instead of being
    // appended.
    capture->capture(QStringLiteral("gamma"));
    QCOMPARE(capture->gatheredText(), QStringLiteral("gamma\r\n"));
}

void tst_TextCapture::aFailedSaveKeepsTheGathering()
{
    m_settings->setCode(Setting::SaveMode, int(SaveMode::Manual));
    // a file stands where the folder would have to be made
    const QString blocker = m_dir->filePath(QStringLiteral("not yet"));
    QVERIFY(TestFiles::write(blocker, "a file"));
    m_settings->setText(Setting::TextFolder, blocker + QStringLiteral("/texts"));
    const auto capture = newCapture();
    QSignalSpy failed(capture.get(), &TextCapture::captureFailed);
    capture->capture(QStringLiteral("keep me"));

    capture->saveGathering();

    QCOMPARE(failed.size(), 1);
    // The failure leaves the state as it was before the save, so the user can try again and
    // further texts are appended.
    QVERIFY(!capture->newGathering());
    QVERIFY(capture->isSaveEnabled());
    QCOMPARE(capture->gatheredText(), QStringLiteral("keep me\r\n"));

    // once the folder can be made, the same gathering can be saved, and more text joins it first
    capture->capture(QStringLiteral("and me"));
    // "and me" was taken while the folder was still blocked, since gathering does not touch the
    // disk. The file has to go before the next save, which makes the folder in its place.
    QVERIFY(QFile::remove(blocker));
    capture->saveGathering();
    QCOMPARE(QDir(m_settings->textFolder()).entryList(QDir::Files),
        QStringList{ "2013-10-16 09-05-03.txt" });
    QFile file(m_settings->textFolder() + QStringLiteral("/2013-10-16 09-05-03.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me\r\nand me\r\n\r\n"));
    QVERIFY(!capture->isSaveEnabled());
}

void tst_TextCapture::switchingToAutomaticWritesAtOnceAndDisablesSave()
{
    m_settings->setCode(Setting::SaveMode, int(SaveMode::Manual));
    m_settings->setCode(Setting::TextRule, int(TextRule::FirstLine));
    const auto capture = newCapture();
    capture->capture(QStringLiteral("gathered"));
    QVERIFY(capture->isSaveEnabled());

    // The same capture object must notice the new mode at its next text; nothing but the settings
    // tells it.
    m_settings->setCode(Setting::SaveMode, int(SaveMode::Automatic));
    // The line break at the end is needed for the name: without it the first line rule would give
    // " .txt".
    capture->capture(QStringLiteral("at once\r\n"));

    QCOMPARE(files(), QStringList{ "at once.txt" });
    QVERIFY(!capture->isSaveEnabled());
    // The automatic text is neither added to the earlier gathering nor does it clear it, and the
    // gathering is not written out by the switch.
    QCOMPARE(capture->gatheredText(), QStringLiteral("gathered\r\n"));
}

QTEST_GUILESS_MAIN(tst_TextCapture)
#include "tst_textcapture.moc"
