#pragma once

#include "capture/StockPicture.h"
#include "shared/DrawnPicture.h"

class QMimeData;

// The picture that fills the floating window, shows the stock pictures and takes drops.
class DropPicture final : public DrawnPicture
{
    Q_OBJECT

public:
    explicit DropPicture(QWidget *parent);

    void showPicture(StockPicture picture);

signals:
    void dropped(const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
