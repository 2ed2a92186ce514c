#pragma once

#include <QByteArrayView>
#include <QString>

// The names a text file can take from its own text, before usableFileName. The text comes as
// UTF-8 bytes, and only the part that the name is taken from is decoded.
namespace TextName {

// The text before the first LF, without a CR just before it, which belongs to the line end; a
// single blank when there is no LF or the text begins with a line end.
QString firstLine(QByteArrayView utf8);

// The first X characters of the text (all of it when it is shorter), X being the number that
// xText begins with, brought within the length of a name (NameLimits).
QString firstChars(QByteArrayView utf8, const QString &xText);

} // namespace TextName
