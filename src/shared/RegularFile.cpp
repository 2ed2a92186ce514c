/*
 * Opens the path first and checks the type on the descriptor, so that the file checked is the one
 * used even if the path is replaced meanwhile.
 */
#include "shared/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace RegularFile {

std::optional<UniqueFd> open(const QByteArray &path, int flags, Links links, struct stat *status)
{
    const int noFollow = links == Links::Refused ? O_NOFOLLOW : 0;
    UniqueFd descriptor(
        ::open(path.constData(), flags | noFollow | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (!descriptor.isOpen())
        return std::nullopt;
    struct stat found = {};
    if (fstat(descriptor.get(), &found) != 0)
        return std::nullopt;
    if (!S_ISREG(found.st_mode)) {
        errno = S_ISDIR(found.st_mode) ? EISDIR : EBADFD;
        return std::nullopt;
    }
    // Written only on success; a refused file leaves the caller's status untouched.
    if (status)
        *status = found;
    return descriptor;
}

std::optional<UniqueFd> openForReading(const QByteArray &path, Links links, struct stat *status)
{
    return open(path, O_RDONLY, links, status);
}

bool adopt(QFile &file, UniqueFd descriptor, QIODevice::OpenMode mode)
{
    if (!file.open(descriptor.get(), mode, QFileDevice::AutoCloseHandle))
        return false;
    // Released only once the file has taken it: earlier, a failed open would leak the descriptor;
    // without it, both owners would close it.
    descriptor.release();
    return true;
}

} // namespace RegularFile
