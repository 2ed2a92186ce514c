#pragma once

#include <QStandardPaths>
#include <QString>

// Where a program writes what it keeps beside itself (set.ini, the updater's download): its own
// folder when that is a portable copy of the running user's, otherwise a folder of the user's,
// made if missing. The program's folder serves only when it belongs to the running user, no
// one else may write it and the user can: a folder that others can write would let them plant
// a file, or a link in its place, where the program writes. An installed copy (its folder under
// a system prefix) never writes beside itself, not even for root, whose files there the package
// manager could then not remove.
QString programOrUserFolder(const QString &programFolder, const QString &userFolder);

// Whether the folder lies under a prefix where the system installs programs (/usr, /opt …).
bool isUnderSystemPrefix(const QString &folder);

// The same for the running program's folder and one of the user's standard folders.
QString programOrUserFolder(QStandardPaths::StandardLocation userLocation);
