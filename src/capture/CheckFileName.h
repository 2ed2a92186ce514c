#pragma once

#include <QString>

// Makes a name usable as a file name: ":" "?" the double quotation mark ">" "<" become their
// full-width look-alikes, "\" "/" "*" go. No other character is touched.
QString CheckFileName(QString name);
