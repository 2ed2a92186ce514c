/*
 * Sets up a floating window that saves into two folders below a temporary one, and lists what has
 * been saved there.
 */
#include "DownloadFixture.h"

#include <QDir>

// dir is declared before the two paths and window after them, so the paths can be built from dir,
// and the window is gone before the folder is removed.
DownloadFixture::DownloadFixture()
    : pictureFolder(dir.filePath(QStringLiteral("pictures")))
    , textFolder(dir.filePath(QStringLiteral("texts")))
{
    QDir().mkpath(pictureFolder);
    QDir().mkpath(textFolder);
    window = std::make_unique<FloatingWindow>(dir.filePath(QStringLiteral("set.ini")),
        SettingsStore::BuiltInFolders{ textFolder, pictureFolder });
    SettingsRecord &settings = window->settings();
    settings.setCode(Setting::CaptureKind, int(CaptureKind::Picture));
    settings.setText(Setting::TextFolder, textFolder);
    settings.setText(Setting::PictureFolder, pictureFolder);
    settings.setCode(Setting::TextRule, int(TextRule::FirstLine));
    settings.setCode(Setting::SaveMode, int(SaveMode::Automatic));
    settings.setCode(Setting::PictureRule, int(PictureRule::RunningNumber));
    settings.setText(Setting::RunningNumberLast, QStringLiteral("9999"));
}

QStringList DownloadFixture::pictures() const
{
    // Hidden files are listed too, so a test that expects an empty folder also notices a leftover
    // dot file.
    return QDir(pictureFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QStringList DownloadFixture::texts() const
{
    return QDir(textFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
