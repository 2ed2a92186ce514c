#include "shared/ProgramIcon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace ProgramIcon {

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

} // namespace ProgramIcon
