#include "TextName.h"

#include "BoxNumber.h"

#include <limits>

namespace TextName {

QString firstLine(const QString &txt)
{
    const qsizetype lineEnd = txt.indexOf(u"\r\n");
    return lineEnd >= 1 ? txt.left(lineEnd) : QStringLiteral(" ");
}

std::optional<QString> firstChars(const QString &txt, const QString &xText)
{
    const std::optional<int> x
        = BoxNumber::toInt(BoxNumber::read(xText), 0, std::numeric_limits<int>::max());
    if (!x)
        return std::nullopt;
    // counted in characters, so a character outside the basic plane is never split
    qsizetype end = 0;
    for (int taken = 0; taken < *x && end < txt.size(); ++taken) {
        const bool pair = txt.at(end).isHighSurrogate() && end + 1 < txt.size()
            && txt.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return txt.left(end);
}

} // namespace TextName
