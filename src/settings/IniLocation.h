#pragma once

#include <QString>

// Where set.ini lives: beside the executable when that folder is the running user's own (a
// portable copy), otherwise in the user's configuration folder. Decided once at start-up.
QString chooseIniPath();

// The rule itself: the program's folder serves only when it belongs to the running user, no
// one else may write it and the user can. A folder that others can write would let them plant
// set.ini, or a link in its place.
QString chooseIniPath(const QString &programFolder, const QString &configFolder);
