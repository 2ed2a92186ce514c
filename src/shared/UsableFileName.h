#pragma once

#include <QString>

// Makes a name usable as a file name: ":" "?" the double quotation mark ">" "<" become their
// full-width look-alikes; "\" "/" "*", the control characters (U+0000 to U+001F, U+007F) and the
// format characters (Unicode category Cf, with U+061C: direction marks, overrides and isolates,
// zero-width and other invisible characters) go; then every "." and "-" at its start goes. No
// other character is touched. The result may be empty.
QString usableFileName(QString name);
