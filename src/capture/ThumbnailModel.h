#pragma once

#include <QCache>
#include <QIdentityProxyModel>
#include <QPixmap>

// Gives the picture files of a file-system model a thumbnail of themselves as their icon,
// read on first use and kept while the file stays unchanged.
class ThumbnailModel final : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ThumbnailModel(int side, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    int m_side;
    mutable QCache<QString, QPixmap> m_thumbnails;
};
