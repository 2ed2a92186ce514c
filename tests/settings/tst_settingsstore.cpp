/*
 * Checks how settings and a window's place pass between an INI file, a record and a widget. A
 * typical test writes raw bytes to a file in a temporary directory, builds a store over that path
 * and a fresh record, calls load or save, then compares the record, the window's position or the
 * file's exact bytes. The path and the window are shared by the tests, so both are reset before
 * each one. Window places are pixels in the widget and twips in the file, which is why the
 * expected numbers differ by a factor of 15.
 */
#include "TestFiles.h"
#include "settings/IniFile.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// The offscreen platform's screen has 96 dots per inch: 15 twips to a pixel.
class tst_SettingsStore final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // Qt Test runs the private slots in the order they are declared. A slot whose name ends in
    // _data fills the table for the slot of the same name, which then runs once per row.
    void firstRunTakesBuiltInValues();
    void optionCodes_data();
    void optionCodes();
    void missingKeysKeepLiveValuesButFoldersAndKindFallBack();
    void textsAreTrimmed();
    void unusableFolderGivesTheBuiltInOne_data();
    void unusableFolderGivesTheBuiltInOne();
    void fileOverTheLimitGivesBuiltInValuesAndStaysAsItIs();
    void saveSetWritesTheFileFromScratch();
    void saveSetKeepsForeignLinesAndUpdatesInPlace();
    void negativePlaceIsWrittenWithAMinusSign();
    void storedPlaceIsBroughtOntoTheScreen_data();
    void storedPlaceIsBroughtOntoTheScreen();

private:
    void writeFile(const QByteArray &content);
    QByteArray fileContent() const;
    // The store works on the caller's record rather than on a copy: tests read the result from
    // their own record after load. The record must therefore outlive the store.
    SettingsStore store(SettingsRecord &record) const;

    // Deletes the directory and what is left in it when the test object goes away.
    QTemporaryDir m_dir;
    QString m_path;
    QWidget m_window;
};

// Qt Test calls this before each test function and again before each data row, so no row sees a
// file or a window place left by the one before.
void tst_SettingsStore::init()
{
    m_path = m_dir.filePath(QStringLiteral("set.ini"));
    QFile::remove(m_path);
    // The size matters to the screen tests: a window 41 pixels wide at x covers x to x + 40, so
    // its last possible place is the screen's right edge minus 40.
    m_window.setFixedSize(41, 41);
    m_window.move(100, 200);
}

void tst_SettingsStore::writeFile(const QByteArray &content)
{
    // QVERIFY leaves the function with a plain return when it fails, so it needs a helper that
    // returns void.
    QVERIFY(TestFiles::write(m_path, content));
}

QByteArray tst_SettingsStore::fileContent() const
{
    return TestFiles::read(m_path);
}

SettingsStore tst_SettingsStore::store(SettingsRecord &record) const
{
    // The two folders are the built-in ones for texts and pictures, in that order. The tests
    // expect them wherever a stored folder is missing or unusable.
    return SettingsStore(
        IniFile(m_path), record, { QStringLiteral("/docs"), QStringLiteral("/pics") });
}

void tst_SettingsStore::firstRunTakesBuiltInValues()
{
    SettingsRecord record;
    store(record).load(&m_window);

    QCOMPARE(record.captureKind(), CaptureKind::Picture);
    QCOMPARE(record.textFolder(), QStringLiteral("/docs"));
    QCOMPARE(record.pictureFolder(), QStringLiteral("/pics"));
    QCOMPARE(record.pictureRule(), PictureRule::CaptureTime);
    QCOMPARE(record.text(Setting::RunningNumberStart), QStringLiteral("00001"));
    QCOMPARE(record.text(Setting::RunningNumberLast), QStringLiteral("99999"));
    QCOMPARE(record.code(Setting::Overflow), int(OverflowChoice::Ask));
    QCOMPARE(record.text(Setting::RandomNameLength), QStringLiteral("7"));
    QCOMPARE(record.text(Setting::FirstCharsCount), QStringLiteral("10"));
    QCOMPARE(record.textRule(), TextRule::CaptureTime);
    QCOMPARE(record.saveMode(), SaveMode::Automatic);
    QCOMPARE(m_window.pos(), QPoint(100, 200));
    // Loading alone must not create the file; only save does.
    QVERIFY(!QFile::exists(m_path));
}

// Codes outside the known range are not all treated alike. For capType all rows but 1 end as 2,
// rule and name leave the record's value alone (1 and 3 in a fresh record), and max=5 comes out as
// 2.
void tst_SettingsStore::optionCodes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("expected");

    const int capType = int(Setting::CaptureKind);
    QTest::newRow("capType 1 picture") << QByteArray("[Settings]\r\ncapType=1") << capType << 1;
    QTest::newRow("capType 2 text") << QByteArray("[Settings]\r\ncapType=2") << capType << 2;
    QTest::newRow("capType 0 text") << QByteArray("[Settings]\r\ncapType=0") << capType << 2;
    QTest::newRow("capType 7 text") << QByteArray("[Settings]\r\ncapType=7") << capType << 2;
    QTest::newRow("capType word text") << QByteArray("[Settings]\r\ncapType=abc") << capType << 2;

    const int rule = int(Setting::PictureRule);
    QTest::newRow("rule 3") << QByteArray("[picName]\r\nrule=3") << rule << 3;
    QTest::newRow("rule 0 keeps") << QByteArray("[picName]\r\nrule=0") << rule << 1;
    QTest::newRow("rule 4 keeps") << QByteArray("[picName]\r\nrule=4") << rule << 1;

    const int name = int(Setting::TextRule);
    QTest::newRow("name 1") << QByteArray("[textName]\r\nname=1") << name << 1;
    QTest::newRow("name 9 keeps") << QByteArray("[textName]\r\nname=9") << name << 3;

    const int max = int(Setting::Overflow);
    QTest::newRow("max 2") << QByteArray("[picName]\r\nmax=2") << max << 2;
    QTest::newRow("max 5 wraps") << QByteArray("[picName]\r\nmax=5") << max << 2;

    const int save = int(Setting::SaveMode);
    QTest::newRow("save 1 manual") << QByteArray("[textName]\r\nsave=1") << save << 1;
    QTest::newRow("save 0 automatic") << QByteArray("[textName]\r\nsave=0") << save << 2;
}

void tst_SettingsStore::optionCodes()
{
    QFETCH(QByteArray, line);
    QFETCH(int, setting);
    QFETCH(int, expected);

    // The rows leave out the last line break, so it is added here.
    writeFile(line + "\r\n");
    SettingsRecord record;
    store(record).load(&m_window);
    QCOMPARE(record.code(Setting(setting)), expected);
}

void tst_SettingsStore::missingKeysKeepLiveValuesButFoldersAndKindFallBack()
{
    // The file exists but holds only the window's place: 1500 / 15 = 100 pixels from the left and
    // 3000 / 15 = 200 from the top.
    writeFile("[Form]\r\nLeft= 1500\r\nTop= 3000\r\n");
    SettingsRecord record;
    record.setCode(Setting::CaptureKind, int(CaptureKind::Text));
    record.setText(Setting::TextFolder, QStringLiteral("/typed/texts"));
    record.setText(Setting::PictureFolder, QStringLiteral("/typed/pictures"));
    record.setCode(Setting::PictureRule, int(PictureRule::Random));
    record.setText(Setting::RandomNameLength, QStringLiteral("12"));
    record.setCode(Setting::SaveMode, int(SaveMode::Manual));

    store(record).load(&m_window);

    QCOMPARE(m_window.pos(), QPoint(100, 200));
    // The kind and both folders lose the values set above because their keys are missing, while
    // the rule, the name length and the save mode keep theirs.
    QCOMPARE(record.captureKind(), CaptureKind::Picture);
    QCOMPARE(record.textFolder(), QStringLiteral("/docs"));
    QCOMPARE(record.pictureFolder(), QStringLiteral("/pics"));
    QCOMPARE(record.pictureRule(), PictureRule::Random);
    QCOMPARE(record.text(Setting::RandomNameLength), QStringLiteral("12"));
    QCOMPARE(record.saveMode(), SaveMode::Manual);
}

void tst_SettingsStore::textsAreTrimmed()
{
    // Blanks around the value go, but the one inside the path has to stay.
    writeFile("[Settings]\r\ntext1=   /with blanks/   \r\n");
    SettingsRecord record;
    store(record).load(&m_window);
    QCOMPARE(record.textFolder(), QStringLiteral("/with blanks/"));
}

void tst_SettingsStore::unusableFolderGivesTheBuiltInOne_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("used");

    const int text1 = int(Setting::TextFolder);
    const int text6 = int(Setting::PictureFolder);
    // the captures would land in "/" or wherever the program was started
    QTest::newRow("text1 empty") << QByteArray("text1=") << text1 << "/docs";
    // Trimming turns this value into an empty one, so it counts as no folder.
    QTest::newRow("text6 blanks only") << QByteArray("text6=   ") << text6 << "/pics";
    QTest::newRow("text1 relative") << QByteArray("text1=Documents") << text1 << "/docs";
    QTest::newRow("text6 relative to here") << QByteArray("text6=./pics") << text6 << "/pics";
    // A tilde is not expanded; the path does not start with a slash and is treated as relative.
    QTest::newRow("text6 a tilde") << QByteArray("text6=~/Pictures") << text6 << "/pics";
    // The counterpart to the rows above: an absolute path is used as it stands, and no warning is
    // expected.
    QTest::newRow("text1 absolute") << QByteArray("text1=/srv/texts") << text1 << "/srv/texts";
}

// The record keeps what the user typed; the captures go to a folder they can find, and the log
// says so.
void tst_SettingsStore::unusableFolderGivesTheBuiltInOne()
{
    QFETCH(QByteArray, line);
    QFETCH(int, setting);
    QFETCH(QString, used);

    writeFile("[Settings]\r\n" + line + "\r\n");
    SettingsRecord record;
    store(record).load(&m_window);
    // Rebuilds what the record should hold from the row itself: "text6=./pics" gives "./pics", and
    // "text6=   " gives an empty text.
    const QString typed = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    QCOMPARE(record.text(Setting(setting)), typed);
    const bool fallsBack = used != typed;
    // The warning comes from the folder getter, not from load, so it is announced just before the
    // getter runs. An announced message that never arrives fails the test.
    if (fallsBack)
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("empty or relative; ") + used));
    QCOMPARE(Setting(setting) == Setting::TextFolder ? record.textFolder() : record.pictureFolder(),
        used);

    // the same for a folder typed into the settings dialog, which acts at once
    record.setText(Setting(setting), QString());
    // Rows that have already logged a fallback must log it again here: the warning is not limited
    // to the first time.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("empty or relative")));
    QVERIFY(
        !(Setting(setting) == Setting::TextFolder ? record.textFolder() : record.pictureFolder())
             .isEmpty());
}

void tst_SettingsStore::fileOverTheLimitGivesBuiltInValuesAndStaysAsItIs()
{
    // The line feeds alone fill the limit, so the lines before them push the file over it. Those
    // lines hold values that differ from the built-in ones, so reading even the start of the file
    // would show up below.
    const QByteArray content = "[Settings]\r\ncapType=2\r\ntext1=/elsewhere\r\n"
        + QByteArray(IniFile::maxFileBytes, '\n');
    writeFile(content);
    SettingsRecord record;
    SettingsStore settingsStore = store(record);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than 1 MiB")));
    settingsStore.load(&m_window);
    QCOMPARE(record.captureKind(), CaptureKind::Picture);
    QCOMPARE(record.textFolder(), QStringLiteral("/docs"));

    // Save tries each key and warns for each: two for Top and Left, plus one per setting. Stopping
    // at the first failure would leave announced messages unmet and fail the test.
    for (int key = 0; key < 2 + settingCount; ++key)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("larger than 1 MiB")));
    QVERIFY(!settingsStore.save(&m_window));
    // A refused save must leave the file as it was, byte for byte.
    QCOMPARE(fileContent(), content);
}

// Fixes the exact layout: CRLF line ends, the order of sections and keys, and a blank before a
// positive Top or Left but not before the settings' numbers. The window at (100, 200) gives 3000
// and 1500 twips.
void tst_SettingsStore::saveSetWritesTheFileFromScratch()
{
    SettingsRecord record;
    SettingsStore settingsStore = store(record);
    settingsStore.load(&m_window);
    QVERIFY(settingsStore.save(&m_window));

    QCOMPARE(fileContent(),
        QByteArray("[Form]\r\n"
                   "Top= 3000\r\n"
                   "Left= 1500\r\n"
                   "[Settings]\r\n"
                   "capType=1\r\n"
                   "text1=/docs\r\n"
                   "text6=/pics\r\n"
                   "[picName]\r\n"
                   "rule=1\r\n"
                   "text2=00001\r\n"
                   "text3=99999\r\n"
                   "max=1\r\n"
                   "text5=7\r\n"
                   "[textName]\r\n"
                   "text4=10\r\n"
                   "name=3\r\n"
                   "save=2\r\n"));

    // and what was written reads back the same
    SettingsRecord reloaded;
    // This value and the window's place are changed first, so that the comparisons pass only if
    // load really brings both back.
    reloaded.setText(Setting::RandomNameLength, QStringLiteral("changed"));
    m_window.move(0, 0);
    store(reloaded).load(&m_window);
    QCOMPARE(m_window.pos(), QPoint(100, 200));
    for (const SettingKey &key : settingKeys)
        QCOMPARE(reloaded.text(key.setting), record.text(key.setting));
}

void tst_SettingsStore::saveSetKeepsForeignLinesAndUpdatesInPlace()
{
    // Section and key names differ in case from those the store writes, and LEFT stands before
    // top. Save must match them regardless of case, replace only the values and keep spelling and
    // order.
    const QByteArray foreign(
        "; kept\r\n[useNumUpto]\r\nupto=00042\r\n[form]\r\nLEFT=1\r\ntop=2\r\n");
    writeFile(foreign);
    SettingsRecord record;
    SettingsStore settingsStore = store(record);
    QVERIFY(settingsStore.save(&m_window));

    const QByteArray content = fileContent();
    QVERIFY2(content.startsWith(
                 "; kept\r\n[useNumUpto]\r\nupto=00042\r\n[form]\r\nLEFT= 1500\r\ntop= 3000\r\n"),
        content.constData());
    // The count is case-sensitive, so a second section added beside the existing [form] would be
    // found here.
    QCOMPARE(content.count("[Form]"), 0);
}

// The minus sign takes the place of the blank: -30 * 15 is written as "-450", and 7 * 15 as "
// 105". Save stores the place as it is, even partly off the screen; only load moves it back.
void tst_SettingsStore::negativePlaceIsWrittenWithAMinusSign()
{
    SettingsRecord record;
    m_window.move(-30, 7);
    QVERIFY(store(record).save(&m_window));
    QVERIFY(fileContent().startsWith("[Form]\r\nTop= 105\r\nLeft=-450\r\n"));
}

void tst_SettingsStore::storedPlaceIsBroughtOntoTheScreen_data()
{
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QPoint>("expected");

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The largest x at which the whole window still fits. On a screen 800 pixels wide, right() is
    // 799 and this gives 759, so the window covers 759 to 799.
    const int right = screen.right() - 40;
    const int bottom = screen.bottom() - 40;
    QTest::newRow("on the screen") << QByteArray("Left= 1500\r\nTop= 3000") << QPoint(100, 200);
    QTest::newRow("in the corner")
        << "Left= " + QByteArray::number(right * 15) + "\r\nTop= " + QByteArray::number(bottom * 15)
        << QPoint(right, bottom);
    QTest::newRow("partly left of the screen")
        << QByteArray("Left=-450\r\nTop= 105") << QPoint(0, 7);
    // Each axis is limited by itself: 900000 / 15 = 60000 ends at the right edge, and the negative
    // Top at 0.
    QTest::newRow("far off") << QByteArray("Left= 900000\r\nTop=-900000") << QPoint(right, 0);
    // Twenty nines do not fit into 64 bits. Such a number must still count as very large and end
    // at the far edge, not wrap round or be read as 0.
    QTest::newRow("beyond every number")
        << QByteArray("Left= 99999999999999999999\r\nTop= 99999999999999999999")
        << QPoint(right, bottom);
    QTest::newRow("beyond every negative number")
        << QByteArray("Left=-99999999999999999999\r\nTop=-99999999999999999999") << QPoint(0, 0);
}

void tst_SettingsStore::storedPlaceIsBroughtOntoTheScreen()
{
    QFETCH(QByteArray, place);
    QFETCH(QPoint, expected);
    writeFile("[Form]\r\n" + place + "\r\n");
    SettingsRecord record;
    store(record).load(&m_window);
    QCOMPARE(m_window.pos(), expected);
}

QTEST_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
