#pragma once

#include <QStandardPaths>
#include <QString>

// Where a program writes what it keeps beside itself (set.ini, the updater's download): its own
// folder when that is a portable copy of the running user's, otherwise a folder of the user's,
// made if missing. The program's folder serves only when it belongs to the running user, no
// one else may write it and the user can: a folder that others can write would let them plant
// a file, or a link in its place, where the program writes.
QString programOrUserFolder(const QString &programFolder, const QString &userFolder);

// The same for the running program's folder and one of the user's standard folders.
QString programOrUserFolder(QStandardPaths::StandardLocation userLocation);
