/*
 * Cuts the last part out of a path or address by searching the text, without parsing it as a URL.
 */
#include "download/FileNameInPath.h"

QString fileNameInPath(const QString &pathOrAddress, Extension extension)
{
    const QString path = pathOrAddress.trimmed();
    qsizetype separator = path.lastIndexOf(u'\\');
    // Tried only without any backslash: "C:\a/b.png" gives "a/b.png".
    if (separator < 0)
        separator = path.lastIndexOf(u'/');
    if (separator < 0)
        return {};
    const QString name = path.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // Only the last extension goes: "a.tar.gz" becomes "a.tar".
    return extension == Extension::Drop ? name.left(dot) : name;
}
