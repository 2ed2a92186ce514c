#pragma once

#include "shared/UniqueFd.h"

#include <QIODevice>

#include <optional>

class QByteArray;
class QFile;
struct stat;

// Opening a file that someone else may have put in its place: a pipe would block the program, a
// device never end, a folder read as nothing.
namespace RegularFile {

enum class Links {
    Followed,
    // a link is refused, even one to a regular file
    Refused,
};

// The regular file at the path, opened with the given access flags (O_RDONLY, O_WRONLY or
// O_RDWR, plus O_CREAT to make a missing file as 0644 less the umask): without blocking, so that
// a pipe answers at once and is then refused, never as the controlling terminal, and closed on
// exec. Nothing for anything but a regular file; errno then says why: open()'s own, or EISDIR
// for a folder and EBADFD for any other kind of file. The path is in the file system's encoding
// (QFile::encodeName); status, when given, receives the opened file's.
std::optional<UniqueFd> open(
    const QByteArray &path, int flags, Links links, struct stat *status = nullptr);

std::optional<UniqueFd> openForReading(
    const QByteArray &path, Links links, struct stat *status = nullptr);

// Hands the descriptor to the file, which closes it from then on; false, and the descriptor
// closed, when the file cannot take it.
bool adopt(QFile &file, UniqueFd descriptor, QIODevice::OpenMode mode);

} // namespace RegularFile
