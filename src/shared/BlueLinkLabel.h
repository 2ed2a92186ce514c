#pragma once

#include <QLabel>

// A label drawn as a web link (pure blue, underlined) that reports a left click, or Enter or
// Space once it has the keyboard focus; a screen reader meets it as a link.
class BlueLinkLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit BlueLinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
