#include "IniLocation.h"

#include "ProgramFolder.h"

#include <QDir>

QString chooseIniPath()
{
    return QDir(programOrUserFolder(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("set.ini"));
}
