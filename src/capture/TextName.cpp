#include "capture/TextName.h"

#include "capture/BoxNumber.h"
#include "capture/NameLimits.h"

namespace TextName {

QString firstLine(QByteArrayView utf8)
{
    qsizetype lineEnd = utf8.indexOf('\n');
    if (lineEnd > 0 && utf8.at(lineEnd - 1) == '\r')
        --lineEnd;
    return lineEnd >= 1 ? QString::fromUtf8(utf8.first(lineEnd)) : QStringLiteral(" ");
}

QString firstChars(QByteArrayView utf8, const QString &xText)
{
    const int x = NameLimits::length(BoxNumber::read(xText), "[textName] text4", xText);
    // no character takes more than four bytes
    const QString start = QString::fromUtf8(utf8.first(std::min(utf8.size(), 4 * qsizetype(x))));
    // counted in characters, so a character outside the basic plane is never split
    qsizetype end = 0;
    for (int taken = 0; taken < x && end < start.size(); ++taken) {
        const bool pair = start.at(end).isHighSurrogate() && end + 1 < start.size()
            && start.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return start.left(end);
}

} // namespace TextName
