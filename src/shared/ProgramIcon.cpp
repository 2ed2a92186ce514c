#include "ProgramIcon.h"

#include <QGuiApplication>

namespace ProgramIcon {

QIcon icon()
{
    QIcon icon;
    for (const int size : { 16, 32, 48, 64, 128, 256 })
        icon.addFile(
            QStringLiteral(":/icons/tolvane-download-%1.png").arg(size), QSize(size, size));
    return icon;
}

void apply()
{
    QGuiApplication::setWindowIcon(icon());
}

} // namespace ProgramIcon
