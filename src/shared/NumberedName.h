#pragma once

#include <QString>

// "name(n).ext": the number in parentheses goes before the last extension of the file name,
// so C:/Apps/setup.exe with 1 gives C:/Apps/setup(1).exe and /a/tools.new/readme with 3 gives
// /a/tools.new/readme(3).
QString numberedName(const QString &path, int number);
