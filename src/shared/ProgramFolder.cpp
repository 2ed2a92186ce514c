#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOwnPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status = {};
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

QString programOrUserFolder(const QString &programFolder, const QString &userFolder)
{
    if (isOwnPrivateFolder(programFolder))
        return programFolder;
    QDir().mkpath(userFolder);
    return userFolder;
}

QString programOrUserFolder(QStandardPaths::StandardLocation userLocation)
{
    return programOrUserFolder(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(userLocation));
}
