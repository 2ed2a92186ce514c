#pragma once

#include <QLabel>

// A label drawn as a web link (pure blue, underlined) that reports a left click.
class BlueLinkLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit BlueLinkLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
