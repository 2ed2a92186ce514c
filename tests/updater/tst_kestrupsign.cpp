/*
 * Runs the kestrup-sign program as a separate process and judges it by its exit code, its two
 * output streams and the files it leaves. keygen puts a private key in a file and prints the
 * public key; release takes that key file, a version, a configuration and an update, and writes a
 * signature file beside the configuration, which ReleaseSignature::check then judges. The tests
 * expect exit code 0 for success, 1 for refused input and 2 for a wrong command line. Every test
 * works in its own temporary folder, and TOLVANE_BIN_DIR must name the folder that holds the
 * program.
 */
#include "TestFiles.h"
#include "VersionCases.h"
#include "updater/FileSignature.h"
#include "updater/ReleaseSignature.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Run
{
    // -1 when the program did not start or did not end within 10 seconds. Both outputs are then
    // empty, and no test expects -1, so a hang is a failure.
    int exitCode;
    QByteArray out;
    QByteArray err;
};

Run kestrupSign(const QStringList &arguments)
{
    QProcess process;
    process.start(
        QDir(qEnvironmentVariable("TOLVANE_BIN_DIR")).filePath(QStringLiteral("kestrup-sign")),
        arguments);
    // On this return the QProcess destructor kills a program that is still running, so a hung one
    // does not outlive its test.
    if (!process.waitForFinished(10000))
        return { -1, {}, {} };
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

} // namespace

// The maker's signing tool, run as the maker runs it.
class tst_KestrupSign final : public QObject
{
    Q_OBJECT

private slots:
    void keygenThenReleaseMakesWhatTheUpdaterAccepts();
    void keygenNeverReplacesAKey();
    void mistakes_data();
    void mistakes();
    void versions_data();
    void versions();
};

void tst_KestrupSign::keygenThenReleaseMakesWhatTheUpdaterAccepts()
{
    QTemporaryDir folder;
    const QString keyPath = folder.filePath(QStringLiteral("maker.key"));
    const Run keygen = kestrupSign({ "keygen", keyPath });
    QCOMPARE(keygen.exitCode, 0);
    // Mode 0600. Qt reports the owner's rights as Owner and the current user's as User, so the
    // same two rights show up twice here; any group or other bit would make the comparison fail.
    QCOMPARE(QFile::permissions(keyPath),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QByteArray publicKey = keygen.out.trimmed();
    const auto privateKey = FileSignature::decode(TestFiles::read(keyPath), 32);
    QVERIFY(privateKey);
    // The public key is worked out again from the private key in the file, so printing a key of
    // some other pair would fail.
    QCOMPARE(FileSignature::decode(publicKey, 32), FileSignature::publicKeyOf(*privateKey));
    // The private key is in its file only.
    QVERIFY(!keygen.out.contains(privateKey->toBase64()));
    QVERIFY(!keygen.err.contains(privateKey->toBase64()));

    const QString update = folder.filePath(QStringLiteral("setup.sh"));
    // 10 bytes for the first line and 9 for the second, line ends included: the 19 bytes that the
    // configuration states below.
    const QByteArray download = "#!/bin/sh\necho new\n";
    QVERIFY(TestFiles::write(update, download));
    const QString configPath = folder.filePath(QStringLiteral("config.txt"));
    const QByteArray config = "http://x/setup.sh|setup.sh|V 1.1|19 bytes|New";
    QVERIFY(TestFiles::write(configPath, config));
    const Run release = kestrupSign({ "release", keyPath, "1.1", configPath, update });
    QCOMPARE(release.exitCode, 0);
    QVERIFY(!release.out.contains(privateKey->toBase64()));
    const QByteArray signatureFile = TestFiles::read(configPath + QStringLiteral(".sig"));
    // check() is not given the update itself, so the hash compared below has to come out of the
    // signature file.
    const auto checked = ReleaseSignature::check(config, signatureFile, publicKey);
    QCOMPARE(checked.verdict, ReleaseSignature::Verdict::Good);
    QCOMPARE(checked.release.version, QStringLiteral("1.1"));
    QCOMPARE(checked.release.size, download.size());
    QCOMPARE(checked.release.sha256, FileSignature::sha256(update).value());
    // Every byte of the configuration is covered.
    QCOMPARE(ReleaseSignature::check(config + ' ', signatureFile, publicKey).verdict,
        ReleaseSignature::Verdict::BadSignature);
    // A well-formed public key of a fresh pair: the signature has to fail because the key is a
    // different one, not because it cannot be read.
    QCOMPARE(ReleaseSignature::check(
                 config, signatureFile, FileSignature::generate().publicKey.toBase64())
                 .verdict,
        ReleaseSignature::Verdict::BadSignature);
    // The version stands as readable text in the signature file, so it must be signed too. If the
    // text were not found, replace() would change nothing, the verdict would stay Good and this
    // test would fail.
    QByteArray otherVersion = signatureFile;
    otherVersion.replace("version 1.1", "version 9.1");
    QCOMPARE(ReleaseSignature::check(config, otherVersion, publicKey).verdict,
        ReleaseSignature::Verdict::BadSignature);
}

void tst_KestrupSign::keygenNeverReplacesAKey()
{
    QTemporaryDir folder;
    const QString keyPath = folder.filePath(QStringLiteral("maker.key"));
    QCOMPARE(kestrupSign({ "keygen", keyPath }).exitCode, 0);
    const QByteArray key = TestFiles::read(keyPath);
    const Run again = kestrupSign({ "keygen", keyPath });
    QCOMPARE(again.exitCode, 1);
    // No public key may be printed here, because it would belong to a private key that was not
    // saved.
    QVERIFY(again.out.isEmpty());
    QCOMPARE(TestFiles::read(keyPath), key);
}

void tst_KestrupSign::mistakes_data()
{
    // An argument made of capital letters only, such as KEY, stands for a file in the test's
    // folder; mistakes() turns it into a path. NOKEY, NOFILE and NOCONFIG are not created, which
    // is what makes them missing.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no command") << QStringList() << 2;
    QTest::newRow("unknown command") << QStringList{ "verify", "a", "b" } << 2;
    QTest::newRow("release without a file")
        << QStringList{ "release", "KEY", "1.1", "CONFIG" } << 2;
    QTest::newRow("the old sign command") << QStringList{ "sign", "KEY", "FILE" } << 2;
    QTest::newRow("missing key file")
        << QStringList{ "release", "NOKEY", "1.1", "CONFIG", "FILE" } << 1;
    // FILE holds the four bytes "data", too few to decode to a 32 byte key.
    QTest::newRow("not a key") << QStringList{ "release", "FILE", "1.1", "CONFIG", "FILE" } << 1;
    QTest::newRow("missing file") << QStringList{ "release", "KEY", "1.1", "CONFIG", "NOFILE" }
                                  << 1;
    QTest::newRow("missing configuration")
        << QStringList{ "release", "KEY", "1.1", "NOCONFIG", "FILE" } << 1;
    QTest::newRow("not a version")
        << QStringList{ "release", "KEY", "v1.1 beta", "CONFIG", "FILE" } << 1;
    // kestrup could not save it beside its work files
    QTest::newRow("file name too long")
        << QStringList{ "release", "KEY", "1.1", "LONGCONFIG", "FILE" } << 1;
    QTest::newRow("configuration too large")
        << QStringList{ "release", "KEY", "1.1", "BIGCONFIG", "FILE" } << 1;
    // Only a regular file is signed: these once signed as the empty message.
    QTest::newRow("named pipe") << QStringList{ "release", "KEY", "1.1", "CONFIG", "FIFO" } << 1;
    // The slash and small letters keep this path from being replaced. Reading the device to its
    // end would never finish.
    QTest::newRow("device") << QStringList{ "release", "KEY", "1.1", "CONFIG", "/dev/zero" } << 1;
    QTest::newRow("folder") << QStringList{ "release", "KEY", "1.1", "CONFIG", "DIR" } << 1;
    QTest::newRow("configuration is a named pipe")
        << QStringList{ "release", "KEY", "1.1", "FIFO", "FILE" } << 1;
    // A key that others can read is refused, as ssh refuses one.
    QTest::newRow("key readable by others")
        << QStringList{ "release", "OTHERSKEY", "1.1", "CONFIG", "FILE" } << 1;
    QTest::newRow("key readable by the group")
        << QStringList{ "release", "GROUPKEY", "1.1", "CONFIG", "FILE" } << 1;
    QTest::newRow("key is a named pipe")
        << QStringList{ "release", "FIFO", "1.1", "CONFIG", "FILE" } << 1;
}

void tst_KestrupSign::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("FILE")), "data"));
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("CONFIG")), "u|FILE|t|s|v"));
    QVERIFY(
        TestFiles::write(folder.filePath(QStringLiteral("BIGCONFIG")), QByteArray(65 * 1024, 'x')));
    // 243 letters still fit in the 255 bytes that common Linux file systems allow for a name,
    // which leaves 12 for any ending added to it.
    QVERIFY(TestFiles::write(
        folder.filePath(QStringLiteral("LONGCONFIG")), "u|" + QByteArray(243, 'a') + "|t|s|v"));
    QCOMPARE(kestrupSign({ "keygen", folder.filePath(QStringLiteral("KEY")) }).exitCode, 0);
    const QByteArray key = TestFiles::read(folder.filePath(QStringLiteral("KEY")));
    // Both copies hold the bytes of the working key, so only their mode can get them refused. 0604
    // adds reading for others and 0640 for the group, one bit for each case. chmod sets the mode
    // exactly, whereas the mode of a new file depends on the umask.
    for (const auto &[name, mode] :
        { std::pair{ "OTHERSKEY", 0604 }, std::pair{ "GROUPKEY", 0640 } }) {
        const QString path = folder.filePath(QLatin1String(name));
        QVERIFY(TestFiles::write(path, key));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    // Opening a pipe without a writer for plain reading blocks, which would show up here as -1
    // after the timeout. Mode 0600 makes sure that the key case is not refused for its rights
    // instead.
    QCOMPARE(
        mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("FIFO"))).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("DIR")));
    // The loop changes this row's own copy of the list. Words such as "release", "1.1" and "v1.1
    // beta" contain other characters and pass through unchanged.
    for (QString &argument : arguments)
        if (std::all_of(
                argument.cbegin(), argument.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
            argument = folder.filePath(argument);
    const Run run = kestrupSign(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    // A refusal has to be explained on standard error, while standard output stays empty for
    // callers that read it.
    QVERIFY(!run.err.isEmpty());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("CONFIG.sig"))));
}

void tst_KestrupSign::versions_data()
{
    // The shared table has to supply the columns "version" and "plain", which versions() fetches
    // by name.
    VersionCases::addColumns();
    VersionCases::addRows();
}

// Only a plain dotted number is signed, the one form that kestrup and the about window compare.
void tst_KestrupSign::versions()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);

    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("maker.key"));
    const QString config = folder.filePath(QStringLiteral("config.txt"));
    const QString file = folder.filePath(QStringLiteral("setup.sh"));
    // Apart from the file name the fields are mere fillers, the same for every row, so the version
    // argument alone decides the result.
    QVERIFY(TestFiles::write(config, "u|setup.sh|t|s|v"));
    QVERIFY(TestFiles::write(file, "data"));
    QCOMPARE(kestrupSign({ "keygen", key }).exitCode, 0);

    const Run run = kestrupSign({ "release", key, version, config, file });
    QCOMPARE(run.exitCode, plain ? 0 : 1);
    // A refused version must not leave a signature file behind, and an accepted one must.
    QCOMPARE(QFile::exists(config + QStringLiteral(".sig")), plain);
    // The line end is part of the searched text: without it, "version 1.1" would also be found in
    // "version 1.10".
    if (plain)
        QVERIFY(TestFiles::read(config + QStringLiteral(".sig"))
                    .contains("version " + version.toUtf8() + '\n'));
}

QTEST_GUILESS_MAIN(tst_KestrupSign)
#include "tst_kestrupsign.moc"
