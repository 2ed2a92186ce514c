#pragma once

#include <QImage>
#include <QWidget>

// The updater's drawn progress bar: always 12 pixels high, filled to Value / Max of its width.
class ProgressBar final : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);

    double value() const { return m_value; }
    double max() const { return m_max; }
    // Kept between 0 and Max.
    void setValue(double value);
    // Pulls Value down to a lower Max.
    void setMax(double max);

    // What is on screen, the bar's width × 12 pixels.
    const QImage &picture() const { return m_picture; }

signals:
    void valueChanged(double value);
    void maxChanged(double max);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw();

    double m_value = 0;
    double m_max = 100;
    // Drawn once per change and shown on every repaint.
    QImage m_picture;
};
