/*
 * Builds each address by appending a fixed path to the site address set at build time.
 */
#include "shared/MakerSite.h"

#include "shared/BuildInfo.h"

namespace MakerSite {

QString address()
{
    QString site = QString::fromUtf8(BuildInfo::siteUrl);
    // Paths bring their own leading slash: "site//" and "/faq" must join as "site/faq".
    while (site.endsWith(u'/'))
        site.chop(1);
    return site;
}

QUrl url(const QString &path)
{
    return QUrl(address() + path);
}

QUrl versionFile()
{
    return url(QStringLiteral("/version/download/new.txt"));
}

QUrl updaterConfig()
{
    return url(QStringLiteral("/version/download/config.txt"));
}

QUrl homePage()
{
    return url(QStringLiteral("/tolvanedownload/index.html"));
}

QUrl faqPage()
{
    return url(QStringLiteral("/tolvanedownload/faq.html"));
}

} // namespace MakerSite
