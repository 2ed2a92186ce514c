#include "about/VersionCheck.h"

#include "shared/MakerSite.h"

#include <QStringDecoder>

namespace VersionCheck {

QUrl siteUrl()
{
    return MakerSite::versionFile();
}

QString announced(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(body);
}

bool isLatest(const QString &announced, const QString &own)
{
    return announced == own;
}

} // namespace VersionCheck
