#pragma once

#include <QWidget>

#include <optional>

// The small blue handle in the floating window's top right corner: the left or middle button
// moves the whole window, the right button asks for the context menu.
class DragHandle final : public QWidget
{
    Q_OBJECT

public:
    explicit DragHandle(QWidget *parent);

signals:
    // the pointer's place within the handle
    void menuRequested(const QPoint &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // where the pointer grabbed the window, while we move it ourselves
    std::optional<QPoint> m_grab;
};
