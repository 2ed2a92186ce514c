/*
 * Shows thumbnails in place of the icons of picture files. data() looks in the cache and on a miss
 * starts a read on the pool, answering with the source model's icon meanwhile. The worker passes
 * its image back through a queued call to deliver(), which caches it and emits dataChanged() so
 * that views ask again. Workers touch neither the cache nor the pending table, so these need no
 * lock.
 */
#include "capture/ThumbnailModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>
#include <QThread>

#include <algorithm>

namespace {

// the cache counts in KiB
qsizetype costOf(const QPixmap &thumbnail)
{
    // 256 × 256 pixels at depth 32 cost 256 KiB, so 128 of them fill the budget. A null pixmap
    // still costs 1.
    return std::max<qsizetype>(1,
        qsizetype(thumbnail.width()) * thumbnail.height() * std::max(thumbnail.depth(), 8) / 8
            / 1024);
}

} // namespace

ThumbnailModel::ThumbnailModel(int side, QObject *parent, Reader read)
    : QIdentityProxyModel(parent)
    , m_side(side)
    , m_read(std::move(read))
    , m_thumbnails(cacheBytes / 1024)
{
    // each read of a large uncompressed picture holds it whole for a moment
    m_readers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 2));
}

ThumbnailModel::~ThumbnailModel()
{
    // Workers hold a plain pointer to this model, so the running ones must end before it goes;
    // emptying the queue first keeps that wait short.
    cancelPending();
    m_readers.waitForDone();
}

void ThumbnailModel::setDevicePixelRatio(qreal ratio)
{
    m_ratio = ratio;
}

void ThumbnailModel::cancelPending()
{
    // A read already running still delivers. Its key is no longer pending, so its thumbnail is
    // cached without a dataChanged().
    m_readers.clear();
    m_pending.clear();
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole || index.column() != 0)
        return QIdentityProxyModel::data(index, role);

    const QFileInfo file(index.data(QFileSystemModel::FilePathRole).toString());
    if (!file.isFile())
        return QIdentityProxyModel::data(index, role);

    // A changed file has a new time and so a new key; its old thumbnail is no longer found and in
    // time gives way to others.
    const QString key
        = file.filePath() + u'|' + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (const QPixmap *thumbnail = m_thumbnails.object(key)) {
        if (!thumbnail->isNull())
            return *thumbnail;
    } else if (!m_pending.contains(key)) {
        startRead(key, file.filePath(), index);
    }
    return QIdentityProxyModel::data(index, role);
}

void ThumbnailModel::startRead(
    const QString &key, const QString &path, const QModelIndex &index) const
{
    // A persistent index follows its row when the model changes and turns invalid when the row is
    // removed, which deliver() checks.
    m_pending.insert(key, index);
    const int side = qRound(m_side * m_ratio);
    auto *self = const_cast<ThumbnailModel *>(this);
    m_readers.start([self, read = m_read, key, path, side] {
        const QImage thumbnail = read(path, side);
        // a call queued to a model that is gone meanwhile is dropped with it
        QMetaObject::invokeMethod(
            self, [self, key, thumbnail] { self->deliver(key, thumbnail); }, Qt::QueuedConnection);
    });
}

void ThumbnailModel::deliver(const QString &key, const QImage &thumbnail)
{
    auto *pixmap = new QPixmap(QPixmap::fromImage(thumbnail));
    pixmap->setDevicePixelRatio(m_ratio);
    // The cache owns the pixmap from here and deletes it at once if it costs more than the whole
    // budget, so it must not be used afterwards.
    m_thumbnails.insert(key, pixmap, costOf(*pixmap));
    const QPersistentModelIndex index = m_pending.take(key);
    if (index.isValid())
        emit dataChanged(index, index, { Qt::DecorationRole });
}

QImage ThumbnailModel::readThumbnail(const QString &path, int side)
{
    // pictures are saved under ".jpg" whatever their content: read by content
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return {};
    // Set before reading, so that formats able to do so decode at the smaller size. With side 200,
    // 4000 × 3000 becomes 200 × 150.
    reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return reader.read();
}
