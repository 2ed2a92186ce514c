#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

// The updater's work files beside the target, in a folder that others may have planted files
// in: nothing is followed through a link, and only regular files are read or written (a pipe
// would block the window, a device never end).
namespace WorkFile {

// Whether anything stands at the path: a file, a folder, a pipe or a link, dangling or not.
bool isTaken(const QString &path);

// Whether the path is a regular file itself, not a link to one.
bool isRegular(const QString &path);

// Opens a regular file, made if missing, for writing (ReadWrite keeps its bytes, WriteOnly
// empties it), plus Unbuffered if asked; false for a link, a pipe, a device or a folder.
bool open(QFile &file, const QString &path, QIODevice::OpenMode mode);

// The bytes of a regular file of at most limit bytes; nothing for a larger file or anything
// that is not a regular file.
std::optional<QByteArray> read(const QString &path, qint64 limit);

} // namespace WorkFile
