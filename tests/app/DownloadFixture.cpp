#include "DownloadFixture.h"

#include <QDir>

DownloadFixture::DownloadFixture()
    : pictureFolder(dir.filePath(QStringLiteral("pictures")))
    , textFolder(dir.filePath(QStringLiteral("texts")))
{
    QDir().mkpath(pictureFolder);
    QDir().mkpath(textFolder);
    window = std::make_unique<FloatingWindow>(dir.filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ textFolder, pictureFolder });
    SettingsRecord &settings = window->settings();
    settings.setCode(Setting::CapType, int(CaptureKind::Picture));
    settings.setText(Setting::Text1, textFolder);
    settings.setText(Setting::Text6, pictureFolder);
    settings.setCode(Setting::TextNameRule, int(TextRule::FirstLine));
    settings.setCode(Setting::Save, int(SaveMode::Automatic));
    settings.setCode(Setting::PicRule, int(PictureRule::RunningNumber));
    settings.setText(Setting::Text3, QStringLiteral("9999"));
}

QStringList DownloadFixture::pictures() const
{
    return QDir(pictureFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList DownloadFixture::texts() const
{
    return QDir(textFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
