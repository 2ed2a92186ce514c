/*
 * Keeps the bar as a finished image, redrawn when the value, the maximum or the size changes, so
 * that painting only copies it. setValue() and setMax() limit the value, emit their signal and
 * then call redraw(). Accessible holds no numbers of its own but reads them from the widget when
 * asked.
 */
#include "updater/ProgressBar.h"

#include "updater/ProgressBarDrawing.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// A screen reader meets the drawn bar as a progress bar and reads its value.
class Accessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit Accessible(ProgressBar *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) { }

    // The base class does not know of the value interface, so it is handed out here. The cast
    // comes before the conversion to void *, because the second base lies at another address than
    // the object's start.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) {
            // A maximum of 0 reads as 0% instead of dividing by it; 1 of 3 reads as 33%.
            const double share = bar()->max() > 0 ? bar()->value() / bar()->max() : 0;
            return QString::number(share * 100, 'f', 0) + u'%';
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return bar()->value(); }
    // the program moves it, not the user
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return bar()->max(); }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return 0.0; }

private:
    const ProgressBar *bar() const { return static_cast<const ProgressBar *>(object()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(ProgressBar::staticMetaObject.className()))
        return new Accessible(static_cast<ProgressBar *>(object));
    return nullptr;
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent)
{
    // Qt ignores a factory it already has, so each new bar can install it again.
    QAccessible::installFactory(&accessibleFactory);
    setAccessibleName(tr("Download progress"));
    setFixedHeight(ProgressBarDrawing::height);
    redraw();
}

void ProgressBar::setValue(double value)
{
    m_value = value;
    if (m_value > m_max)
        m_value = m_max;
    // Negated so that NaN, which fails every comparison, becomes 0 as a negative value does.
    // Coming after the upper limit, it also gives 0 when the maximum is negative.
    if (!(m_value >= 0))
        m_value = 0;
    emit valueChanged(m_value);
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
    redraw();
}

void ProgressBar::setMax(double max)
{
    m_max = max;
    // The cut is lasting: a value lowered here does not return when the maximum grows again. For a
    // new range, set the maximum before the value, or setValue() still limits by the old one.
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
    // The mask follows the size, so it is made anew before the picture is drawn at the new width.
    setMask(ProgressBarDrawing::outline(width(), height()));
    redraw();
}

void ProgressBar::redraw()
{
    m_picture = ProgressBarDrawing::draw(m_value, m_max, width());
    update();
}
