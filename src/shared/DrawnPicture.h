#pragma once

#include <QLabel>

#include <functional>

// A label that shows a picture drawn in code, drawn for the device pixel ratio of the screen
// that shows it and drawn again when that ratio changes: on a scaled screen every device pixel
// is drawn, not a small bitmap blown up.
class DrawnPicture : public QLabel
{
    Q_OBJECT

public:
    // Makes the picture for a device pixel ratio.
    using Drawing = std::function<QPixmap(qreal devicePixelRatio)>;

    explicit DrawnPicture(QWidget *parent);

    void setDrawing(Drawing drawing);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw();

    Drawing m_drawing;
};
