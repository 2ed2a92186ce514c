#pragma once

#include "shared/FreeNameFile.h"

#include <QString>

// How long a capture's name may be: the file system takes names of at most 255 bytes, and
// ".jpg" or ".txt" takes four of them.
namespace NameLimits {

inline constexpr int longestName = int(FreeNameFile::maxNameBytes) - 4;

// wanted taken to a whole number, a half going to the even neighbour, and brought within 0 to
// longestName. A number outside that range (or none at all, as infinity) is logged once, naming
// the setting and the text it came from, so that a setting which cannot work is never a silent
// failure.
int length(double wanted, const char *setting, const QString &text);

} // namespace NameLimits
