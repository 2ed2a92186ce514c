#pragma once

#include <QString>

// Where set.ini lives: beside the executable when that folder is the running user's own (a
// portable copy), otherwise in the user's configuration folder. Decided once at start-up.
QString chooseIniPath();
