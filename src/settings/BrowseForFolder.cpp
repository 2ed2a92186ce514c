/*
 * Shows a folder picker without blocking and hands the result to a callback from its finished
 * signal, so the caller must go on in the callback and not after the call.
 */
#include "settings/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

void BrowseForFolder(const QString &prompt, const QString &startFolder,
    std::function<void(const QString &folder)> chosen)
{
    auto *picker = new QFileDialog(nullptr, prompt, QDir::fromNativeSeparators(startFolder));
    picker->setFileMode(QFileDialog::Directory);
    picker->setOption(QFileDialog::ShowDirsOnly);
    // The picker has no parent to delete it, so it deletes itself on closing.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // as the settings dialog's own question would be: nothing else is used meanwhile
    picker->setWindowModality(Qt::ApplicationModal);
    // The callback is captured by copy because this function has returned by the time the user
    // answers.
    QObject::connect(picker, &QFileDialog::finished, picker, [picker, chosen](int result) {
        const QList<QUrl> folders = picker->selectedUrls();
        // A folder that is not a local file URL also yields an empty string, just like a cancel.
        chosen(result == QDialog::Accepted && !folders.isEmpty()
                ? QDir::toNativeSeparators(folders.constFirst().toLocalFile())
                : QString());
    });
    picker->show();
}
