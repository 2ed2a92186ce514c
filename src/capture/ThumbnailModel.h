#pragma once

#include <QCache>
#include <QHash>
#include <QIdentityProxyModel>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QThreadPool>

#include <functional>

// Gives the picture files of a file-system model a thumbnail of themselves as their icon. The
// pictures are read on worker threads: until a thumbnail is ready the item shows the source
// model's icon. Thumbnails are kept while their file stays unchanged, within a fixed budget.
class ThumbnailModel final : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // The picture at the path, scaled to fit a square of that many pixels; a null image when the
    // file is no picture. Called on worker threads.
    using Reader = std::function<QImage(const QString &path, int side)>;

    // At most this much memory holds thumbnails.
    static constexpr qsizetype cacheBytes = 32 * 1024 * 1024;

    explicit ThumbnailModel(int side, QObject *parent = nullptr, Reader read = readThumbnail);
    // Waits only for the reads that have already begun.
    ~ThumbnailModel() override;

    // Thumbnails are read with this many pixels to a logical one.
    void setDevicePixelRatio(qreal ratio);

    // Forgets the reads that have not begun, as when the view shows another folder.
    void cancelPending();

    QVariant data(const QModelIndex &index, int role) const override;

    static QImage readThumbnail(const QString &path, int side);

private:
    void startRead(const QString &key, const QString &path, const QModelIndex &index) const;
    void deliver(const QString &key, const QImage &thumbnail);

    int m_side;
    qreal m_ratio = 1;
    Reader m_read;
    // a null pixmap stands for a file that is no picture, so that it is not read again
    mutable QCache<QString, QPixmap> m_thumbnails;
    mutable QHash<QString, QPersistentModelIndex> m_pending;
    // last: destroyed first, while the rest is still whole
    mutable QThreadPool m_readers;
};
