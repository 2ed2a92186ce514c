#include "updater/ProgressBar.h"

#include "updater/ProgressBarDrawing.h"

#include <QPainter>

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(ProgressBarDrawing::height);
    redraw();
}

void ProgressBar::setValue(double value)
{
    m_value = value;
    if (m_value > m_max)
        m_value = m_max;
    if (!(m_value >= 0))
        m_value = 0;
    emit valueChanged(m_value);
    redraw();
}

void ProgressBar::setMax(double max)
{
    m_max = max;
    if (m_value > m_max)
        m_value = m_max;
    emit maxChanged(m_max);
    redraw();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter(this).drawImage(0, 0, m_picture);
}

void ProgressBar::resizeEvent(QResizeEvent *)
{
    setMask(ProgressBarDrawing::outline(width(), height()));
    redraw();
}

void ProgressBar::redraw()
{
    m_picture = ProgressBarDrawing::draw(m_value, m_max, width());
    update();
}
