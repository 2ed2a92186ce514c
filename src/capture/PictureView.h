#pragma once

#include <QListView>

class QFileSystemModel;
class ThumbnailModel;

// The floating window's picture view: the picture folder's contents as icons, pictures shown
// as thumbnails. Drops on it are not captured.
class PictureView final : public QListView
{
    Q_OBJECT

public:
    explicit PictureView(QWidget *parent);

    // Shows the folder's present contents. A folder that does not exist shows nothing.
    void navigate(const QString &folder);
    QString folder() const;

private:
    QFileSystemModel *m_files = nullptr;
    ThumbnailModel *m_thumbnails = nullptr;
};
