#pragma once

#include <QUrl>

// The maker's web site, fixed at build time (TOLVANE_SITE_URL) and shared by both programs.
namespace MakerSite {

QString address();

// The site's address followed by an absolute path such as "/tolvanedownload/index.html".
QUrl url(const QString &path);

// The newest version's number, as the about window checks it.
QUrl versionFile();
// The updater's configuration; its signature file lies beside it, with ".sig" appended.
QUrl updaterConfig();

// The two pages handed to the user's browser.
QUrl homePage();
QUrl faqPage();

} // namespace MakerSite
