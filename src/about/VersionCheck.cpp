#include "about/VersionCheck.h"

#include "shared/DottedVersion.h"
#include "shared/MakerSite.h"

#include <QStringDecoder>

namespace VersionCheck {

QUrl siteUrl()
{
    return MakerSite::versionFile();
}

Verdict judge(const QByteArray &body, const QString &own)
{
    // A version is a few characters; a larger body is some page, not the version file.
    constexpr qsizetype longestVersion = 64;
    if (body.size() > longestVersion)
        return Verdict::Unreadable;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = QString(decoder.decode(body)).trimmed();
    if (decoder.hasError())
        return Verdict::Unreadable;
    if (text.startsWith(u'v', Qt::CaseInsensitive))
        text.remove(0, 1);
    const auto announced = DottedVersion::parse(text);
    const auto ours = DottedVersion::parse(own);
    if (!announced || !ours)
        return Verdict::Unreadable;
    return DottedVersion::compare(*announced, *ours) > 0 ? Verdict::Newer : Verdict::NotNewer;
}

} // namespace VersionCheck
