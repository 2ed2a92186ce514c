/*
 * Turns a numeric setting into a usable name length, logging a warning when a bound has to stand
 * in.
 */
#include "capture/NameLimits.h"

#include "capture/BoxNumber.h"
#include "shared/LogCategories.h"

namespace NameLimits {

int length(double wanted, const char *setting, const QString &text)
{
    if (const std::optional<int> fits = BoxNumber::toInt(wanted, 0, longestName))
        return *fits;
    // With longestName at 251, a wanted 300 becomes 251 and -3 becomes 0.
    const int used = BoxNumber::roundHalfEven(wanted) > longestName ? longestName : 0;
    qCWarning(lcCapture).noquote().nospace() << setting << " \"" << text << "\" is outside 0 to "
                                             << longestName << "; " << used << " is used";
    return used;
}

} // namespace NameLimits
