/*
 * Accepts drags over the picture and passes the data of a drop on as a signal, without looking
 * into it.
 */
#include "capture/DropPicture.h"

#include <QDropEvent>

DropPicture::DropPicture(QWidget *parent) : DrawnPicture(parent)
{
    setAcceptDrops(true);
    setAccessibleName(tr("Drop text or pictures here"));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(StockPicture::Smiling);
}

void DropPicture::showPicture(StockPicture picture)
{
    setDrawing(
        [picture](qreal devicePixelRatio) { return stockPicture(picture, devicePixelRatio); });
}

// Every drag is welcome: what a drop offers is only looked at when it lands.
void DropPicture::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void DropPicture::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void DropPicture::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // The data belongs to the drag and is only valid during this call, so receivers must be
    // connected directly and copy what they need later.
    emit dropped(event->mimeData());
}
