/*
 * Divides the count by 1024 until it is below 1024 or the units run out, then chooses the decimals
 * by the size of what remains.
 */
#include "updater/ByteSize.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

QString FormatByteSize(qint64 count)
{
    if (count < 0)
        return {};
    if (count < 1024)
        return QCoreApplication::translate("ByteSize", "%1 bytes").arg(count);

    static constexpr std::array units = { "KB", "MB", "GB", "TB", "PB", "EB" };
    double value = double(count) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < units.size()) {
        value /= 1024;
        ++unit;
    }
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    // Cutting before formatting leaves QString::number nothing to round up: 1048575 bytes are
    // 1023.999 KB and read "1023 KB", not "1024 KB".
    const double scale = std::pow(10.0, decimals);
    const double shown = std::floor(value * scale) / scale;
    return QString::number(shown, 'f', decimals) + u' ' + QLatin1String(units[unit]);
}
