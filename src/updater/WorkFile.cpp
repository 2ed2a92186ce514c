#include "updater/WorkFile.h"

#include "shared/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    std::optional<UniqueFd> descriptor
        = RegularFile::open(QFile::encodeName(path), flags, RegularFile::Links::Refused);
    // emptied only once it is known to be a regular file
    if (!descriptor || (truncate && ftruncate(descriptor->get(), 0) != 0))
        return false;
    return RegularFile::adopt(file, std::move(*descriptor), mode);
}

std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    std::optional<UniqueFd> descriptor
        = RegularFile::openForReading(QFile::encodeName(path), RegularFile::Links::Refused);
    QFile file;
    if (!descriptor || !RegularFile::adopt(file, std::move(*descriptor), QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace WorkFile
