/*
 * Reads dotted version numbers strictly and compares them; isNewer puts the two together.
 */
#include "shared/DottedVersion.h"

#include <QList>

namespace DottedVersion {

std::optional<QVersionNumber> parse(QStringView text)
{
    constexpr qsizetype maximumParts = 4;
    constexpr qsizetype maximumDigits = 9;
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() > maximumParts)
        return std::nullopt;
    QList<int> numbers;
    for (const QStringView part : parts) {
        // Refuses "", "1..2" and "1.". Nine digits reach at most 999999999, which fits an int, so
        // toInt below cannot overflow.
        if (part.isEmpty() || part.size() > maximumDigits)
            return std::nullopt;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        numbers.append(part.toInt());
    }
    return QVersionNumber(std::move(numbers));
}

int compare(const QVersionNumber &a, const QVersionNumber &b)
{
    // QVersionNumber counts 1.0.0 newer than 1.0; without the trailing zeros they are equal.
    return QVersionNumber::compare(a.normalized(), b.normalized());
}

bool isNewer(QStringView candidate, QStringView own)
{
    const auto theirs = parse(candidate);
    const auto ours = parse(own);
    // If either text does not parse the answer is false. Parts compare as numbers, so 1.10 is
    // newer than 1.9.
    return theirs && ours && compare(*theirs, *ours) > 0;
}

} // namespace DottedVersion
