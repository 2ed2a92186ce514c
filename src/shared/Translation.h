#pragma once

#include <QLocale>
#include <QString>

// The programs' texts in the user's language. The texts in the code are the design's own, shown
// as they are in the C and POSIX locales; every other locale gets a complete translation:
// Simplified Chinese for a Chinese one, English for all others. Qt's own texts (the standard
// buttons, the folder picker) follow in the same language.
namespace Translation {

// The translation for the locale: "" (none, the design's texts), "zh_CN" or "en".
QString languageFor(const QLocale &locale);

// Replaces the translations that the application has loaded with those for the locale; needs
// the application object. Windows made afterwards speak the new language.
void install(const QLocale &locale = QLocale::system());

} // namespace Translation
