#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The about window's reading of the maker's version file against the program's own version.
namespace VersionCheck {

// The version file on the maker's web site.
QUrl siteUrl();

enum class Verdict {
    // The file names a version newer than the program's own.
    Newer,
    // The file names the program's own version or an older one.
    NotNewer,
    // The file names no version at all: empty, a captive portal's page, any other text.
    Unreadable,
};

// The file holds one version such as "v1.1": a "v" or "V", blanks and line ends around it and a
// byte-order mark are allowed; the numbers compare as DottedVersion does. own is the build's
// version without the "v".
Verdict judge(const QByteArray &body, const QString &own);

} // namespace VersionCheck
