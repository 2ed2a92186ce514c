#pragma once

#include <QString>
#include <QStringView>
#include <QVersionNumber>

#include <optional>

// The one comparison of version numbers, shared by kestrup, kestrup-sign and the about window:
// numeric dotted parts, so that 1.10 is newer than 1.9 and 1.0.0 is the same version as 1.0.
namespace DottedVersion {

// A plain dotted number of one to four parts of one to nine digits each, such as "1.1"; nothing
// for any other text (a sign, a blank, a letter or an empty part).
std::optional<QVersionNumber> parse(QStringView text);

// Negative, zero or positive as a is older than, the same as or newer than b; parts missing at
// the end count as zero.
int compare(const QVersionNumber &a, const QVersionNumber &b);

// Whether candidate is a plain dotted number newer than own; false when either is not one.
bool isNewer(QStringView candidate, QStringView own);

} // namespace DottedVersion
