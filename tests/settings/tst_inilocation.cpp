/*
 * Runs chooseIniPath on real folders inside a temporary directory and checks which folder it picks
 * for set.ini. In these rows the program's folder wins when it belongs to the running user and
 * neither group nor others may write to it. A program folder that is missing leads to the config
 * folder, which then has to exist afterwards.
 */
#include "IniLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_IniLocation final : public QObject
{
    Q_OBJECT

private slots:
    void programFolder_data();
    void programFolder();
    void configFolderIsCreated();
};

void tst_IniLocation::programFolder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("beside");

    QTest::newRow("mine, only I write") << 0755 << false << true;
    QTest::newRow("mine, private") << 0700 << false << true;
    QTest::newRow("mine, group writes") << 0775 << false << false;
    QTest::newRow("mine, anyone writes") << 0757 << false << false;
    QTest::newRow("mine, shared like /tmp") << 01777 << false << false;
    QTest::newRow("another user's") << 0755 << true << false;
    QTest::newRow("another user's, anyone writes") << 0777 << true << false;
}

void tst_IniLocation::programFolder()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, beside);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString config = root.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkdir(program));
    const QByteArray path = QFile::encodeName(program);
    if (otherOwner) {
        // Changing a folder's owner takes root, so these rows are skipped for an ordinary user.
        if (geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QCOMPARE(chown(path.constData(), 65534, 65534), 0);
    }
    // The mode is set with chmod because mkdir's own mode is narrowed by the umask, which could
    // drop the write bits that the rows 0775 and 0757 depend on.
    QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);

    const QString chosen = chooseIniPath(program, config);
    QCOMPARE(chosen, QDir(beside ? program : config).filePath(QStringLiteral("set.ini")));
    QCOMPARE(chmod(path.constData(), 0700), 0); // so that the folder can be removed
}

void tst_IniLocation::configFolderIsCreated()
{
    QTemporaryDir root;
    // Neither a nor a/b exists yet, so the whole chain has to be created.
    const QString config = root.filePath(QStringLiteral("a/b/config"));
    QCOMPARE(chooseIniPath(root.filePath(QStringLiteral("missing")), config),
        QDir(config).filePath(QStringLiteral("set.ini")));
    QVERIFY(QFileInfo(config).isDir());
}

QTEST_GUILESS_MAIN(tst_IniLocation)
#include "tst_inilocation.moc"
