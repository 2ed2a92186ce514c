#include "IniLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

QString chooseIniPath()
{
    return chooseIniPath(QCoreApplication::applicationDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString chooseIniPath(const QString &programFolder, const QString &configFolder)
{
    const QString fileName = QStringLiteral("set.ini");
    if (isOwnPrivateFolder(programFolder))
        return QDir(programFolder).filePath(fileName);
    QDir().mkpath(configFolder);
    return QDir(configFolder).filePath(fileName);
}
