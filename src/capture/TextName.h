#pragma once

#include <QString>

#include <optional>

// The names a text file can take from its own text, before CheckFileName.
namespace TextName {

// The text before the first CR LF; a single blank when there is none or the text begins with
// one. A lone CR or LF does not end the line.
QString firstLine(const QString &txt);

// The first X characters of the text (all of it when it is shorter), X being the number that
// xText begins with. Nothing when X is negative or does not fit 32 bits.
std::optional<QString> firstChars(const QString &txt, const QString &xText);

} // namespace TextName
