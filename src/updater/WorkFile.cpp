/*
 * Limits the updater's file access to regular files that the user owns and that have a single
 * link. Opening and reading share one helper, which tests the status handed back with the
 * descriptor, while the two path queries use lstat and open nothing.
 */
#include "updater/WorkFile.h"

#include "shared/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WorkFile {

namespace {

bool isOwn(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == geteuid();
}

std::optional<UniqueFd> openOwn(const QString &path, int flags)
{
    struct stat status = {};
    std::optional<UniqueFd> descriptor
        = RegularFile::open(QFile::encodeName(path), flags, RegularFile::Links::Refused, &status);
    if (descriptor && !isOwn(status)) {
        errno = EPERM;
        return std::nullopt;
    }
    return descriptor;
}

} // namespace

bool isTaken(const QString &path)
{
    struct stat status = {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isOurs(const QString &path)
{
    struct stat status = {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && isOwn(status);
}

bool open(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    // ReadWrite includes the ReadOnly flag, so only a mode without reading, such as WriteOnly,
    // empties the file.
    const bool truncate = !mode.testFlag(QIODevice::ReadOnly);
    std::optional<UniqueFd> descriptor = openOwn(path, (truncate ? O_WRONLY : O_RDWR) | O_CREAT);
    // emptied only once it is known to be the user's own regular file
    if (!descriptor || (truncate && ftruncate(descriptor->get(), 0) != 0))
        return false;
    return RegularFile::adopt(file, std::move(*descriptor), mode);
}

std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    std::optional<UniqueFd> descriptor = openOwn(path, O_RDONLY);
    QFile file;
    if (!descriptor || !RegularFile::adopt(file, std::move(*descriptor), QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed tells a file that is too large from one that just fits: with a
    // limit of 10, 11 bytes are refused and 10 returned.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace WorkFile
