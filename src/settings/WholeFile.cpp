#include "settings/WholeFile.h"

#include "shared/Durability.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file that a write to a path replaces, and what stood there before.
struct Target
{
    QString path;
    std::optional<struct stat> old;
};

std::optional<struct stat> linkStatus(const QString &path)
{
    struct stat status = {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<Target> writableTarget(const QString &path)
{
    const uid_t me = geteuid();
    Target target{ path, linkStatus(path) };
    if (!target.old)
        return errno == ENOENT ? std::optional(target) : std::nullopt;
    if (S_ISLNK(target.old->st_mode)) {
        if (target.old->st_uid != me)
            return std::nullopt;
        target.path = QFileInfo(path).canonicalFilePath(); // empty for a dangling link
        target.old = target.path.isEmpty() ? std::nullopt : linkStatus(target.path);
        if (!target.old || target.old->st_uid != me)
            return std::nullopt;
    }
    const struct stat &old = *target.old;
    if (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR) || (old.st_uid != me && me != 0))
        return std::nullopt;
    return target;
}

// The new file takes the old one's owner and mode before it replaces it.
bool keepModeAndOwner(int descriptor, const struct stat &old)
{
    struct stat now = {};
    if (fstat(descriptor, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return false;
    // after the owner, which clears the set-id bits
    return fchmod(descriptor, old.st_mode & 07777) == 0;
}

} // namespace

namespace WholeFile {

std::optional<QByteArray> read(const QString &path, qint64 maxBytes)
{
    struct stat status = {};
    std::optional<UniqueFd> descriptor = RegularFile::openForReading(
        QFile::encodeName(path), RegularFile::Links::Followed, &status);
    if (!descriptor)
        return errno == ENOENT ? std::optional(QByteArray()) : std::nullopt;
    if (status.st_size > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    QFile file;
    if (!RegularFile::adopt(file, std::move(*descriptor), QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // grown since it was measured
    if (bytes.size() > maxBytes) {
        errno = EFBIG;
        return std::nullopt;
    }
    return bytes;
}

bool replace(const QString &path, const QByteArray &bytes, Durability durability)
{
    const std::optional<Target> target = writableTarget(path);
    if (!target)
        return false;
    QSaveFile file(target->path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Qt 6.4's commit() renames the new file into place even when its buffered write failed,
    // as on a full disk, so every step is checked before it; the temporary file goes with
    // QSaveFile when the write is cancelled.
    const bool whole = (!target->old || keepModeAndOwner(file.handle(), *target->old))
        && file.write(bytes) == bytes.size() && file.flush()
        && file.error() == QFileDevice::NoError;
    if (!whole) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile renames within the folder by itself and leaves no folder to sync
    return nameDurably(file.handle(), -1, durability, [&file] { return file.commit(); });
}

} // namespace WholeFile
