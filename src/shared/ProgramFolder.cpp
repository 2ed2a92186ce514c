/*
 * Chooses between the program's folder and the user's: the path is checked against the system
 * prefixes, then the folder's owner and permissions, and a failed check leads to the user's
 * folder.
 */
#include "shared/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOwnPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status = {};
    // Mode 0755 passes for its owner, while 0775 fails because the group may write. The access
    // check uses the effective user, like the owner check, and also catches a read-only mount,
    // which the mode bits do not show.
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

bool isUnderSystemPrefix(const QString &folder)
{
    // through links and "..", as the folder really lies
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // The canonical path is empty when the folder does not exist, so its cleaned text is compared
    // instead.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
    static const QStringList prefixes
        = { QStringLiteral("/usr"), QStringLiteral("/opt"), QStringLiteral("/bin"),
              QStringLiteral("/sbin"), QStringLiteral("/lib"), QStringLiteral("/lib64") };
    return std::any_of(prefixes.begin(), prefixes.end(), [&path](const QString &prefix) {
        // The added slash keeps "/optional" from matching "/opt".
        return path == prefix || path.startsWith(prefix + u'/');
    });
}

QString programOrUserFolder(const QString &programFolder, const QString &userFolder)
{
    if (!isUnderSystemPrefix(programFolder) && isOwnPrivateFolder(programFolder))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

QString programOrUserFolder(QStandardPaths::StandardLocation userLocation)
{
    return programOrUserFolder(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(userLocation));
}
