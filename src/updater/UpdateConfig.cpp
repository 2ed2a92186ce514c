#include "UpdateConfig.h"

#include <QStringList>

UpdateConfig UpdateConfig::parse(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    const QStringList fields = text.split(u'|');
    UpdateConfig config;
    config.downloadAddress = fields[0];
    if (fields.size() > 1)
        config.fileName = fields[1];
    if (fields.size() > 2)
        config.title = fields[2];
    if (fields.size() > 3)
        config.sizeText = fields[3];
    config.mainText = fields.size() > 4 ? fields[4] : text;
    if (fields.size() > 5)
        config.signature = fields[5].trimmed().toLatin1();
    return config;
}

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u'.' && name != QLatin1String("..") && !name.contains(u'\\')
        && !name.contains(u'/') && !name.contains(u':');
}
