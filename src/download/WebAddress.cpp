/*
 * Judges an already parsed URL by scheme and host; QUrl lowercases the scheme, so "HTTP" passes
 * too.
 */
#include "download/WebAddress.h"

#include <QUrl>

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https")
        && !url.host().isEmpty();
}
