#pragma once

#include <QStringView>

#include <optional>

// Numbers typed into settings boxes (and the stored picture counter) are read as the decimal
// number that the text begins with and taken to a whole number.
namespace BoxNumber {

// Leading blanks are skipped; then an optional sign, digits with an optional decimal point and
// an optional exponent. Reading stops at the first character that cannot continue the number;
// a text that begins with no number gives 0.
double read(QStringView text);

// The nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

// value rounded half to even, or nothing when that lies outside [min, max].
std::optional<int> toInt(double value, int min, int max);

} // namespace BoxNumber
