#include "BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

QString BrowseForFolder(QWidget *owner, const QString &prompt)
{
    return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(owner, prompt));
}
