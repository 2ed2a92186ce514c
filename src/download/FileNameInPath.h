#pragma once

#include <QString>

// The last part of a file path or web address: what follows its last "\" (or, where there is
// none, its last "/"), with or without its last extension. Empty when there is no separator or
// that part has no ".". A query part stays in the name.
enum class Extension { Keep, Drop };
QString fileNameInPath(const QString &pathOrAddress, Extension extension);
