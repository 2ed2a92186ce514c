/*
 * Tries the drop's URL list first and turns to its text only when no entry there is a web address.
 */
#include "app/DroppedWebAddress.h"

#include "capture/DroppedData.h"
#include "download/WebAddress.h"

#include <QMimeData>
#include <QRegularExpression>

std::optional<QUrl> droppedWebAddress(const QMimeData &data)
{
    for (const QUrl &url : data.urls()) {
        if (isWebAddress(url))
            return url;
    }
    const QString text = DroppedData(data).text().trimmed();
    // the ends are trimmed already, so a blank found now stands between words
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (text.contains(blank))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (isWebAddress(url))
        return url;
    return std::nullopt;
}
