/*
 * Both functions cut at the last dot, so "a.tar.gz" parts before ".gz".
 */
#include "shared/NumberedName.h"

QString numberedName(const QString &path, int number)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    qsizetype dot = path.lastIndexOf(u'.');
    // In "x.d/readme" the name starts at 4 and the dot is at 1, so the number goes last.
    if (dot < nameStart)
        dot = path.size();
    return path.left(dot) + u'(' + QString::number(number) + u')' + path.mid(dot);
}

NameParts splitExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return { fileName, {} };
    return { fileName.left(dot), fileName.mid(dot) };
}
