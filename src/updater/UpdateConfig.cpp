/*
 * Splits the updater's configuration text into its fields and judges whether a file name can be
 * used for saving.
 */
#include "updater/UpdateConfig.h"

#include "settings/IniContent.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

UpdateConfig UpdateConfig::parse(const QByteArray &body)
{
    // Decoded whole before it is split: in GB18030 a "|" byte can be the second half of a
    // character.
    const IniContent content = IniContent::fromFileBytes(body);
    const QString text = content.decode(content.bytes);
    const QStringList fields = text.split(u'|');
    UpdateConfig config;
    // split() returns at least one field even for empty text, so fields[0] exists.
    config.downloadAddress = fields[0];
    if (fields.size() > 1)
        config.fileName = fields[1];
    if (fields.size() > 2)
        config.title = fields[2];
    if (fields.size() > 3)
        config.sizeText = fields[3];
    // For "a|b|c|d" there is no fifth field and mainText is all of "a|b|c|d"; for "a|b|c|d|e|f" it
    // is "e".
    config.mainText = fields.size() > 4 ? fields[4] : text;
    return config;
}

bool isPlainFileName(const QString &name)
{
    const auto hidden = [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    };
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'\\')
        && !name.contains(u'/') && !name.contains(u':')
        && std::none_of(name.cbegin(), name.cend(), hidden);
}

bool fitsWithWorkFiles(const QString &name)
{
    // The limit is 255 - 13 = 242 bytes: in UTF-8, 80 characters of three bytes (240) fit and 81
    // (243) do not.
    return QFile::encodeName(name).size() <= longestFileName;
}
