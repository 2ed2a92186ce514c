#include "capture/PictureView.h"

#include "capture/ThumbnailModel.h"

#include <QFileSystemModel>

namespace {

constexpr int thumbnailSide = 32;

} // namespace

PictureView::PictureView(QWidget *parent) : QListView(parent)
{
    setViewMode(QListView::IconMode);
    setAccessibleName(tr("Pictures in the picture folder"));
    setIconSize(QSize(thumbnailSide, thumbnailSide));
    setResizeMode(QListView::Adjust);
    // the layout asks one item for its size, not every item of a large folder
    setUniformItemSizes(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(false);
    setFrameShape(QFrame::NoFrame);
}

void PictureView::navigate(const QString &folder)
{
    // made at the first use: a file-system model starts a thread of its own
    if (!m_files) {
        m_files = new QFileSystemModel(this);
        m_files->setReadOnly(true);
        m_thumbnails = new ThumbnailModel(thumbnailSide, this);
        m_thumbnails->setSourceModel(m_files);
    }
    m_thumbnails->setDevicePixelRatio(devicePixelRatioF());
    // reads queued for the folder shown before are no longer wanted
    m_thumbnails->cancelPending();
    m_files->setRootPath(folder);
    const QModelIndex root = m_files->index(folder);
    // without the folder the model would offer the file system's top instead
    setModel(root.isValid() ? m_thumbnails : nullptr);
    if (root.isValid())
        setRootIndex(m_thumbnails->mapFromSource(root));
}

QString PictureView::folder() const
{
    return model() ? m_files->filePath(m_thumbnails->mapToSource(rootIndex())) : QString();
}
