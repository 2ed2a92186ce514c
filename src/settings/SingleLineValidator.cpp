#include "settings/SingleLineValidator.h"

#include <algorithm>

QValidator::State SingleLineValidator::validate(QString &input, int &position) const
{
    const auto isLineBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    for (auto found = std::find_if(input.cbegin(), input.cend(), isLineBreak);
         found != input.cend(); found = std::find_if(input.cbegin(), input.cend(), isLineBreak)) {
        const qsizetype cut = found - input.cbegin();
        // an insertion ends at the cursor: the rest of its lines go, what stood after it stays
        const qsizetype keptFrom = position > cut ? position : input.size();
        input.remove(cut, keptFrom - cut);
        position = int(cut);
    }
    return Acceptable;
}
