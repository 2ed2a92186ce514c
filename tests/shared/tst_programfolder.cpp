/*
 * Checks the choice between a program's own folder and a user's folder, and the test for system
 * prefixes. The choice runs on real folders in a QTemporaryDir, whose mode and owner are set with
 * chmod and chown. The program's folder is expected only when the user owns it and neither group
 * nor others may write it. Cases that need special rights are skipped, so a run as root covers
 * more than one as an ordinary user.
 */
#include "shared/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class tst_ProgramFolder final : public QObject
{
    Q_OBJECT

private slots:
    void programFolder_data();
    void programFolder();
    void userFolderIsCreated();
    void systemPrefix_data();
    void systemPrefix();
    void installedFolderIsNeverUsedEvenByItsOwner();
};

void tst_ProgramFolder::programFolder_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<bool>("programFolderChosen");

    QTest::newRow("mine, only I write") << 0755 << false << true;
    QTest::newRow("mine, private") << 0700 << false << true;
    // 0775 adds write permission for the group only and the next row's 0757 for others only, so
    // each of the two bits has to rule the folder out by itself.
    QTest::newRow("mine, group writes") << 0775 << false << false;
    QTest::newRow("mine, anyone writes") << 0757 << false << false;
    QTest::newRow("mine, shared like /tmp") << 01777 << false << false;
    QTest::newRow("another user's") << 0755 << true << false;
    // The caller may write here and is still refused, because the owner counts as well as the
    // mode.
    QTest::newRow("another user's, anyone writes") << 0777 << true << false;
}

void tst_ProgramFolder::programFolder()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    QFETCH(bool, programFolderChosen);

    QTemporaryDir root;
    const QString program = root.filePath(QStringLiteral("program"));
    const QString user = root.filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkdir(program));
    const QByteArray path = QFile::encodeName(program);
    if (otherOwner) {
        if (geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QCOMPARE(chown(path.constData(), 65534, 65534), 0);
    }
    // The mode that mkdir() leaves depends on the umask, so the exact bits are set here.
    QCOMPARE(chmod(path.constData(), mode_t(mode)), 0);

    QCOMPARE(programOrUserFolder(program, user), programFolderChosen ? program : user);
    QCOMPARE(chmod(path.constData(), 0700), 0); // so that the folder can be removed
}

void tst_ProgramFolder::userFolderIsCreated()
{
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("a/b/user"));
    // The program folder does not exist, which must lead to the user folder, made together with
    // its missing parents a and b.
    QCOMPARE(programOrUserFolder(root.filePath(QStringLiteral("missing")), user), user);
    QVERIFY(QFileInfo(user).isDir());
}

void tst_ProgramFolder::systemPrefix_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("underPrefix");

    QTest::newRow("the package's folder") << "/usr/libexec/tolvane-download" << true;
    QTest::newRow("installed by hand") << "/usr/local/libexec/tolvane-download" << true;
    QTest::newRow("a vendor's folder") << "/opt/tolvane" << true;
    QTest::newRow("the prefix itself") << "/usr" << true;
    // Dots are resolved before the comparison: this path is really /home/user/tolvane, and the
    // next one is /usr/lib/tolvane.
    QTest::newRow("climbing out of it") << "/usr/../home/user/tolvane" << false;
    QTest::newRow("climbing into it") << "/home/../usr/lib/tolvane" << true;
    // Whole path components have to match, not just the leading characters.
    QTest::newRow("a name that only begins like it") << "/usr2/tolvane" << false;
    QTest::newRow("a portable copy") << "/home/user/tolvane" << false;
    QTest::newRow("a usr folder elsewhere") << "/tmp/usr/tolvane" << false;
}

void tst_ProgramFolder::systemPrefix()
{
    QFETCH(QString, folder);
    QFETCH(bool, underPrefix);

    QCOMPARE(isUnderSystemPrefix(folder), underPrefix);
}

// Root owns the installed folder and may write it; its set.ini there would outlive the package.
void tst_ProgramFolder::installedFolderIsNeverUsedEvenByItsOwner()
{
    const QString installed = QStringLiteral("/usr/bin");
    QFileInfo folder(installed);
    // Without ownership and write access the folder would be turned down for that reason, and the
    // row would say nothing about the system prefix.
    if (folder.ownerId() != geteuid() || !folder.isWritable())
        QSKIP("needs a user who owns and may write /usr/bin, as root does");
    QTemporaryDir root;
    const QString user = root.filePath(QStringLiteral("user"));

    QCOMPARE(programOrUserFolder(installed, user), user);
}

QTEST_GUILESS_MAIN(tst_ProgramFolder)
#include "tst_programfolder.moc"
