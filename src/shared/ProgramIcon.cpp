#include "shared/ProgramIcon.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace ProgramIcon {

namespace {

// Applies the icon after the window's first paint event, once that paint is on the screen.
class AfterFirstPaint final : public QObject
{
public:
    explicit AfterFirstPaint(QWidget &window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &apply);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QIcon icon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 }) {
        // read as PNG only: a reader left to find the format offers the file to every picture
        // plugin, which loads them all, and their libraries, at start-up
        QImageReader reader(QStringLiteral(":/icons/tolvane-download-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

void apply()
{
    QGuiApplication::setWindowIcon(icon());
}

void applyOncePainted(QWidget &window)
{
    new AfterFirstPaint(window);
}

} // namespace ProgramIcon
