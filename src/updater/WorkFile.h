#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

// The updater's work files beside the target, in a folder that others may have planted files
// in: nothing is followed through a link, and only regular files that are the user's alone are
// read or written (a pipe would block the window, a device never end, and a file with a second
// link or another owner is someone else's file under our name).
namespace WorkFile {

// Whether anything stands at the path: a file, a folder, a pipe or a link, dangling or not.
bool isTaken(const QString &path);

// Whether the path is a regular file itself, not a link to one, with no other link to it and
// owned by the user.
bool isOurs(const QString &path);

// Opens such a file, made if missing, for writing (ReadWrite keeps its bytes, WriteOnly
// empties it), plus Unbuffered if asked; false for anything else, with errno saying why.
bool open(QFile &file, const QString &path, QIODevice::OpenMode mode);

// The bytes of such a file of at most limit bytes; nothing for a larger file or anything else.
std::optional<QByteArray> read(const QString &path, qint64 limit);

} // namespace WorkFile
