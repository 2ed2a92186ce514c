/*
 * Picks a language for a locale and swaps the application's translators to match. install() takes
 * down the earlier pair, asks languageFor() for the language and keeps the new pair in the static
 * Loaded, because Qt holds only plain pointers to installed translators.
 */
#include "shared/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Translation {

namespace {

bool isSimplifiedChinese(const QLocale &locale)
{
    return locale.language() == QLocale::Chinese
        && locale.script() != QLocale::TraditionalHanScript;
}

struct Loaded
{
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

Loaded &loaded()
{
    static Loaded translators;
    return translators;
}

// On either failure the translator is destroyed and null returned, so install() carries on without
// that catalogue.
std::unique_ptr<QTranslator> installed(const QString &file, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace

QString languageFor(const QLocale &locale)
{
    // Without this test the loop would find no match and the C locale would end up with English.
    if (locale.language() == QLocale::C)
        return {};
    // the first of the user's languages that has a translation of its own (LANGUAGE=fr:zh_CN)
    for (const QString &name : locale.uiLanguages()) {
        const QLocale language(name);
        // A list of zh_TW, en gives "en": zh_TW has the traditional script and fails this test.
        if (isSimplifiedChinese(language))
            return QStringLiteral("zh_CN");
        if (language.language() == QLocale::English)
            return QStringLiteral("en");
    }
    return QStringLiteral("en");
}

void install(const QLocale &locale)
{
    Loaded &translators = loaded();
    // removed first: a translator is in use while it is installed
    for (std::unique_ptr<QTranslator> *translator : { &translators.program, &translators.qt }) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
    const QString language = languageFor(locale);
    if (language.isEmpty())
        return;
    translators.program
        = installed(QStringLiteral("tolvane_") + language, QStringLiteral(":/i18n"));
    // Loaded from the Qt installation, not from the program's resources, so it can fail while the
    // program's own succeeds.
    translators.qt = installed(
        QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace Translation
