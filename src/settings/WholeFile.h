#pragma once

#include "shared/Durability.h"

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

// A small file read and replaced whole, for files that another user may have planted or that a
// full disk may cut short.
namespace WholeFile {

// The file's bytes; empty when nothing is there. Nothing when the file cannot be read, is not a
// regular file (a pipe would block, a device never end) or holds more than maxBytes (errno is
// EFBIG then, and the file is not read at all).
std::optional<QByteArray> read(
    const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());

// Replaces the file with these bytes, or creates it; on any failure the old file stays whole and
// this gives false. The file is written only when it is a regular file with its owner's write
// bit set (a read-only file is never replaced, not even by root), owned by the running user or,
// for root, by anyone; its mode and owner are kept. A symlink is followed only when the link and
// its target both belong to the running user; any other symlink is refused, so that nobody can
// make the program overwrite a file of theirs. The new file is synced before it takes the name
// unless durability is Cached (Synced is not offered: the folder is not synced).
bool replace(
    const QString &path, const QByteArray &bytes, Durability durability = Durability::Whole);

} // namespace WholeFile
