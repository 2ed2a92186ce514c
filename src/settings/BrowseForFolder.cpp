#include "settings/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

QString BrowseForFolder(QWidget *owner, const QString &prompt, const QString &startFolder)
{
    return QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(owner, prompt, QDir::fromNativeSeparators(startFolder)));
}
