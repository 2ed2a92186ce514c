#pragma once

#include <QString>
#include <QUrl>

// The about window's comparison of the program's own version text with the one that the
// maker's version file announces.
namespace VersionCheck {

// The version file on the maker's web site.
QUrl siteUrl();

// The version file's text. A byte-order mark stays in it, so such a file never reads as the
// program's own version.
QString announced(const QByteArray &body);

// Up to date only when the texts are equal character for character: a line end, a
// byte-order mark or a capital letter all mean that another version is available.
bool isLatest(const QString &announced, const QString &own);

} // namespace VersionCheck
