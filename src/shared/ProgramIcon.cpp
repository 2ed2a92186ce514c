#include "ProgramIcon.h"

#include <QGuiApplication>
#include <QPixmap>

namespace ProgramIcon {

QIcon icon()
{
    QIcon icon;
    // named as PNG: a file added by name alone is offered to every picture plugin to identify,
    // which loads them all, and their libraries, at start-up
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        icon.addPixmap(QPixmap(QStringLiteral(":/icons/tolvane-download-%1.png").arg(size), "PNG"));
    return icon;
}

void apply()
{
    QGuiApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
