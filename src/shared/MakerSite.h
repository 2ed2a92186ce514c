#pragma once

#include <QUrl>

// The maker's web site, fixed at build time (TOLVANE_SITE_URL) and shared by both programs.
namespace MakerSite {

QString address();

// The site's address followed by an absolute path such as "/version/download/new.txt".
QUrl url(const QString &path);

// The two pages handed to the user's browser.
QUrl homePage();
QUrl faqPage();

} // namespace MakerSite
