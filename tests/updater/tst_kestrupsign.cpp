#include "FileSignature.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Run
{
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
    void keygenThenSignMakesWhatTheUpdaterAccepts();
    void keygenNeverReplacesAKey();
    void mistakes_data();
    void mistakes();
};

void tst_KestrupSign::keygenThenSignMakesWhatTheUpdaterAccepts()
{
    QTemporaryDir folder;
    const QString keyPath = folder.filePath(QStringLiteral("maker.key"));
    const Run keygen = kestrupSign({ "keygen", keyPath });
    QCOMPARE(keygen.exitCode, 0);
    QCOMPARE(QFile::permissions(keyPath),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QByteArray publicKey = keygen.out.trimmed();
    const auto privateKey = FileSignature::decode(TestFiles::read(keyPath), 32);
    QVERIFY(privateKey);
    QCOMPARE(FileSignature::decode(publicKey, 32), FileSignature::publicKeyOf(*privateKey));
    // The private key is in its file only.
    QVERIFY(!keygen.out.contains(privateKey->toBase64()));
    QVERIFY(!keygen.err.contains(privateKey->toBase64()));

    const QString update = folder.filePath(QStringLiteral("setup.sh"));
    QVERIFY(TestFiles::write(update, "#!/bin/sh\necho new\n"));
    const Run sign = kestrupSign({ "sign", keyPath, update });
    QCOMPARE(sign.exitCode, 0);
    QVERIFY(!sign.out.contains(privateKey->toBase64()));
    QCOMPARE(FileSignature::verify(update, sign.out, publicKey), FileSignature::Verdict::Good);
    QVERIFY(TestFiles::write(update, "#!/bin/sh\necho NEW\n"));
    QCOMPARE(
        FileSignature::verify(update, sign.out, publicKey), FileSignature::Verdict::BadSignature);
}

void tst_KestrupSign::keygenNeverReplacesAKey()
{
    QTemporaryDir folder;
    const QString keyPath = folder.filePath(QStringLiteral("maker.key"));
    QCOMPARE(kestrupSign({ "keygen", keyPath }).exitCode, 0);
    const QByteArray key = TestFiles::read(keyPath);
    const Run again = kestrupSign({ "keygen", keyPath });
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.out.isEmpty());
    QCOMPARE(TestFiles::read(keyPath), key);
}

void tst_KestrupSign::mistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no command") << QStringList() << 2;
    QTest::newRow("unknown command") << QStringList{ "verify", "a", "b" } << 2;
    QTest::newRow("sign without a file") << QStringList{ "sign", "KEY" } << 2;
    QTest::newRow("missing key file") << QStringList{ "sign", "NOKEY", "FILE" } << 1;
    QTest::newRow("not a key") << QStringList{ "sign", "FILE", "FILE" } << 1;
    QTest::newRow("missing file") << QStringList{ "sign", "KEY", "NOFILE" } << 1;
    // Only a regular file is signed: these once signed as the empty message.
    QTest::newRow("named pipe") << QStringList{ "sign", "KEY", "FIFO" } << 1;
    QTest::newRow("device") << QStringList{ "sign", "KEY", "/dev/zero" } << 1;
    QTest::newRow("folder") << QStringList{ "sign", "KEY", "DIR" } << 1;
    // A key that others can read is refused, as ssh refuses one.
    QTest::newRow("key readable by others") << QStringList{ "sign", "OTHERSKEY", "FILE" } << 1;
    QTest::newRow("key readable by the group") << QStringList{ "sign", "GROUPKEY", "FILE" } << 1;
    QTest::newRow("key is a named pipe") << QStringList{ "sign", "FIFO", "FILE" } << 1;
}

void tst_KestrupSign::mistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    QVERIFY(TestFiles::write(folder.filePath(QStringLiteral("FILE")), "data"));
    QCOMPARE(kestrupSign({ "keygen", folder.filePath(QStringLiteral("KEY")) }).exitCode, 0);
    const QByteArray key = TestFiles::read(folder.filePath(QStringLiteral("KEY")));
    for (const auto &[name, mode] :
        { std::pair{ "OTHERSKEY", 0604 }, std::pair{ "GROUPKEY", 0640 } }) {
        const QString path = folder.filePath(QLatin1String(name));
        QVERIFY(TestFiles::write(path, key));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    QCOMPARE(
        mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("FIFO"))).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("DIR")));
    for (QString &argument : arguments)
        if (argument.isUpper())
            argument = folder.filePath(argument);
    const Run run = kestrupSign(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_KestrupSign)
#include "tst_kestrupsign.moc"
