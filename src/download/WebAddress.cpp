#include "WebAddress.h"

#include "DroppedData.h"

#include <QMimeData>
#include <QRegularExpression>

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
        && !url.host().isEmpty();
}

std::optional<QUrl> droppedWebAddress(const QMimeData &data)
{
    for (const QUrl &url : data.urls()) {
        if (isWebAddress(url))
            return url;
    }
    const QString text = DroppedData(data).text().trimmed();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (text.contains(blank))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (isWebAddress(url))
        return url;
    return std::nullopt;
}
