#pragma once

#include <QString>

// "name(n).ext": the number in parentheses goes before the last extension of the file name,
// so C:/Apps/setup.exe with 1 gives C:/Apps/setup(1).exe and /a/tools.new/readme with 3 gives
// /a/tools.new/readme(3).
QString numberedName(const QString &path, int number);

// A file name as FreeNameFile takes it: what a name too long for the file system may lose, and
// its last extension, which it keeps. "cat.png" gives "cat" and ".png"; a name without a dot or
// whose only dot leads it (".bashrc") has no extension.
struct NameParts
{
    QString name;
    QString extension;
};
NameParts splitExtension(const QString &fileName);
