/*
 * Joins the file name set.ini to the folder that programOrUserFolder picks.
 */
#include "settings/IniLocation.h"

#include "shared/ProgramFolder.h"

#include <QDir>

QString chooseIniPath()
{
    return QDir(programOrUserFolder(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("set.ini"));
}
