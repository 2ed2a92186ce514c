#include "updater/WorkFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the regular file at the path, or -1. Non-blocking, so that opening a pipe
// returns at once and is then refused.
int openRegular(const QString &path, int flags)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(),
        flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return -1;
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

bool adopt(QFile &file, int descriptor, QIODevice::OpenMode mode)
{
    if (descriptor < 0)
        return false;
    if (file.open(descriptor, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(descriptor);
    return false;
}

} // namespace

namespace WorkFile {

bool isTaken(const QString &path)
{
    struct stat status = {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isRegular(const QString &path)
{
    struct stat status = {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool open(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    const bool truncate = !mode.testFlag(QIODevice::ReadOnly);
    const int flags = (truncate ? O_WRONLY : O_RDWR) | O_CREAT;
    const int descriptor = openRegular(path, flags);
    // emptied only once it is known to be a regular file
    if (descriptor >= 0 && truncate && ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        return false;
    }
    return adopt(file, descriptor, mode);
}

std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    QFile file;
    if (!adopt(file, openRegular(path, O_RDONLY), QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace WorkFile
