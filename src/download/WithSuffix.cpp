/*
 * Adds an ending at most once: "C:/p" and "C:/p/" both become "C:/p/" with the suffix "/".
 */
#include "download/WithSuffix.h"

QString withSuffix(const QString &sText, const QString &sSuffix)
{
    if (sText.endsWith(sSuffix, Qt::CaseInsensitive))
        return sText;
    return sText + sSuffix;
}
