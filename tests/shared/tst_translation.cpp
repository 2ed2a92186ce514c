/*
 * Checks which translation a locale gets and that installing it takes effect. languageFor() maps a
 * QLocale to a language code, with an empty string for no translation. install() is then checked
 * by looking up one text of the program and one of Qt's. The lookups and translators belong to
 * QCoreApplication, so an application object without a GUI is enough.
 */
#include "shared/Translation.h"

#include <QCoreApplication>
#include <QTest>

class tst_Translation final : public QObject
{
    Q_OBJECT

private slots:
    void languageFor_data();
    void languageFor();
    void installedTranslationSpeaks_data();
    void installedTranslationSpeaks();
};

void tst_Translation::languageFor_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    // the design's texts, untranslated
    QTest::newRow("C") << QStringLiteral("C") << QString();
    QTest::newRow("POSIX") << QStringLiteral("POSIX") << QString();
    QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << QString();
    QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8") << QStringLiteral("en");
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << QStringLiteral("en");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN.UTF-8") << QStringLiteral("zh_CN");
    // Singapore shares the zh_CN translation while zh_TW below falls back to English, so the
    // language alone does not decide.
    QTest::newRow("zh_SG") << QStringLiteral("zh_SG") << QStringLiteral("zh_CN");
    // without a translation of their own: English
    QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << QStringLiteral("en");
    QTest::newRow("de_DE") << QStringLiteral("de_DE.UTF-8") << QStringLiteral("en");
    QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << QStringLiteral("en");
}

void tst_Translation::languageFor()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(Translation::languageFor(QLocale(locale)), language);
}

void tst_Translation::installedTranslationSpeaks_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("qtText");
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("Clike here kestrup")
                       << QStringLiteral("&Yes");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("Click here to update")
                           << QStringLiteral("&Yes");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << QStringLiteral("点击这里更新")
                           << QStringLiteral("是(&Y)");
    // The fallback to English is a real translation: the button's text differs from its source
    // text, unlike in the C row.
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("Click here to update")
                           << QStringLiteral("&Yes");
}

// The built-in translation and Qt's own, replaced as the locale changes.
void tst_Translation::installedTranslationSpeaks()
{
    QFETCH(QString, locale);
    QFETCH(QString, button);
    QFETCH(QString, qtText);
    Translation::install(QLocale(locale));
    // The source text is the lookup key and has to match letter for letter; translate() returns it
    // unchanged when it finds nothing.
    QCOMPARE(QCoreApplication::translate("AboutWindow", "Clike here kestrup"), button);
    // A lookup without a result also gives &Yes, so it is the zh_CN row that shows Qt's own texts
    // being loaded.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), qtText);
    // Translators outlast the row, so going back to C keeps them from the next one and shows that
    // install() removes the earlier translation.
    Translation::install(QLocale::c());
    QCOMPARE(QCoreApplication::translate("AboutWindow", "Clike here kestrup"),
        QStringLiteral("Clike here kestrup"));
}

QTEST_GUILESS_MAIN(tst_Translation)
#include "tst_translation.moc"
