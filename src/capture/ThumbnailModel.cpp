#include "ThumbnailModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageReader>

ThumbnailModel::ThumbnailModel(int side, QObject *parent)
    : QIdentityProxyModel(parent), m_side(side), m_thumbnails(200)
{ }

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DecorationRole || index.column() != 0)
        return QIdentityProxyModel::data(index, role);

    const QFileInfo file(index.data(QFileSystemModel::FilePathRole).toString());
    if (!file.isFile())
        return QIdentityProxyModel::data(index, role);

    const QString key
        = file.filePath() + u'|' + QString::number(file.lastModified().toMSecsSinceEpoch());
    if (const QPixmap *thumbnail = m_thumbnails.object(key))
        return *thumbnail;

    // pictures are saved under ".jpg" whatever their content: read by content
    QImageReader reader(file.filePath());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return QIdentityProxyModel::data(index, role);
    reader.setScaledSize(size.scaled(m_side, m_side, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return QIdentityProxyModel::data(index, role);

    auto *thumbnail = new QPixmap(QPixmap::fromImage(image));
    const QPixmap result = *thumbnail;
    m_thumbnails.insert(key, thumbnail);
    return result;
}
