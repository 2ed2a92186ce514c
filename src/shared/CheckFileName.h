#pragma once

#include <QString>

// Makes a name usable as a file name: ":" "?" the double quotation mark ">" "<" become their
// full-width look-alikes; "\" "/" "*" and the control characters (U+0000 to U+001F, U+007F) go.
// No other character is touched.
QString CheckFileName(QString name);
