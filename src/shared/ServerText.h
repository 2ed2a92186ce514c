#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// What a server or the network says (a reason phrase, an error text that carries one, an
// address it redirected to) appears in the window and the log only inside a sentence of ours,
// quoted, bounded and with every control, direction and other invisible character shown as an
// escape, so that it can neither pose as our words nor steer a terminal.
namespace ServerText {

// Characters of the server's text kept in a quotation; longer text ends in "…".
inline constexpr qsizetype maximumLength = 80;

// Control characters (ESC, line ends, C1), direction marks and overrides, other invisible
// format characters, separators and lone surrogates as \xNN or \u{NNNN}; the rest unchanged.
QString visible(QStringView text);

// The visible text, cut to maximumLength, in quotation marks.
QString quoted(QStringView text);
// A reason phrase or other bytes from the wire, taken as Latin-1 as HTTP has them.
QString quoted(const QByteArray &bytes);

} // namespace ServerText
