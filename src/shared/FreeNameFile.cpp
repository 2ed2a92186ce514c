#include "shared/FreeNameFile.h"

#include "shared/NumberedName.h"
#include "shared/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace FreeNameFile {

namespace {

qsizetype byteSize(const QString &name)
{
    return QFile::encodeName(name).size();
}

// The longest start of name that takes at most maxBytes bytes, never ending within a
// character.
QString fitted(const QString &name, qsizetype maxBytes)
{
    // no character takes less than a byte, so the first cut costs nothing to find
    qsizetype end = std::min(name.size(), std::max<qsizetype>(maxBytes, 0));
    if (end == name.size() && byteSize(name) <= maxBytes)
        return name;
    auto splitsPair = [&name](qsizetype at) {
        return at > 0 && at < name.size() && name.at(at - 1).isHighSurrogate()
            && name.at(at).isLowSurrogate();
    };
    if (splitsPair(end))
        --end;
    while (end > 0 && byteSize(name.left(end)) > maxBytes) {
        --end;
        if (splitsPair(end))
            --end;
    }
    return name.left(end);
}

// The name(number) + extension file name, its name cut so that it fits the file system.
QByteArray candidate(const QString &name, const QString &extension, int number)
{
    const QString numberText = number > 0 ? u'(' + QString::number(number) + u')' : QString();
    const QString base = fitted(name, maxNameBytes - byteSize(extension) - byteSize(numberText));
    const QString fileName = base + extension;
    return QFile::encodeName(number > 0 ? numberedName(fileName, number) : fileName);
}

// Gives a file a new name without ever replacing one: fails with EEXIST, and changes nothing,
// when the new name is taken.
bool moveWithoutReplacing(
    int fromFolder, const QByteArray &from, int toFolder, const QByteArray &to)
{
    if (::renameat2(fromFolder, from.constData(), toFolder, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // a file system that cannot rename without replacing: a link never replaces either
    if (::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0) != 0)
        return false;
    if (::unlinkat(fromFolder, from.constData(), 0) == 0)
        return true;
    // the old name cannot go, so the file keeps it alone
    const int error = errno;
    ::unlinkat(toFolder, to.constData(), 0);
    errno = error;
    return false;
}

// Gives a file the first free name that candidate() makes, by publish(fileName), which fails with
// EEXIST, and changes nothing, when that name is taken; the file name it got.
template <typename Publish>
std::optional<QByteArray> publishUnderFreeName(
    const QString &name, const QString &extension, Publish &&publish)
{
    // the system would end the path at a NUL and miss both the extension and the numbering
    const QString storable = QString(name).remove(QChar(u'\0'));
    for (int number = 0; number < std::numeric_limits<int>::max(); ++number) {
        const QByteArray fileName = candidate(storable, extension, number);
        if (publish(fileName))
            return fileName;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// The capture while it is written: a file in the folder that has no normal name yet. Outside
// the anonymous namespace, as Staged::Parts holds one.
class StagedFile final
{
public:
    StagedFile(int folder, Staging staging) : m_folder(folder)
    {
        if (staging == Staging::Unnamed) {
            m_fd = UniqueFd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
            // file systems without unnamed files (and old kernels) refuse with these
            if (m_fd.isOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
                return;
        }
        for (int attempt = 0; attempt < 100 && !m_fd.isOpen(); ++attempt) {
            m_name = ".tolvane-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36)
                + ".part";
            m_fd = UniqueFd(::openat(folder, m_name.constData(),
                O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0666));
            if (!m_fd.isOpen() && errno != EEXIST)
                break;
        }
        if (!m_fd.isOpen())
            m_name.clear();
    }

    ~StagedFile()
    {
        if (!m_name.isEmpty())
            ::unlinkat(m_folder, m_name.constData(), 0);
    }

    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    int fd() const { return m_fd.get(); }

    // Gives the whole file its name; fails with EEXIST, and changes nothing, when the name is
    // taken.
    bool publish(const QByteArray &fileName)
    {
        const bool published = m_name.isEmpty() ? link(fileName) : rename(fileName);
        if (published)
            m_name.clear();
        return published;
    }

private:
    bool link(const QByteArray &fileName) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
        if (::linkat(AT_FDCWD, self.constData(), m_folder, fileName.constData(), AT_SYMLINK_FOLLOW)
            == 0)
            return true;
        if (errno != ENOENT)
            return false;
        // no /proc: this way needs the right to read any file, which root has
        return ::linkat(m_fd.get(), "", m_folder, fileName.constData(), AT_EMPTY_PATH) == 0;
    }

    bool rename(const QByteArray &fileName) const
    {
        return moveWithoutReplacing(m_folder, m_name, m_folder, fileName);
    }

    int m_folder;
    UniqueFd m_fd;
    // the hidden name while the file has one
    QByteArray m_name;
};

struct Staged::Parts
{
    Parts(QString path, UniqueFd folderFd, Staging staging)
        : folderPath(std::move(path)), folder(std::move(folderFd)), staged(folder.get(), staging)
    { }

    QString folderPath;
    UniqueFd folder;
    StagedFile staged;
    QFile file;
};

Staged::Staged(const QString &folder, Staging staging)
{
    // an empty folder stands for the root, as folder + "/" always has
    QString folderPath = folder + u'/';
    if (!QDir().mkpath(folderPath))
        return;
    UniqueFd folderFd(
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen())
        return;
    auto parts = std::make_unique<Parts>(std::move(folderPath), std::move(folderFd), staging);
    if (parts->staged.fd() < 0
        || !parts->file.open(parts->staged.fd(), QIODevice::ReadWrite | QIODevice::Unbuffered,
            QFileDevice::DontCloseHandle))
        return;
    m_parts = std::move(parts);
}

Staged::~Staged() = default;

QFile &Staged::file()
{
    return m_parts->file;
}

std::optional<QString> Staged::place(
    const QString &name, const QString &extension, Durability durability)
{
    return nameDurably(
        m_parts->staged.fd(), m_parts->folder.get(), durability, [&]() -> std::optional<QString> {
            const std::optional<QByteArray> fileName = publishUnderFreeName(name, extension,
                [this](const QByteArray &free) { return m_parts->staged.publish(free); });
            if (!fileName)
                return std::nullopt;
            return m_parts->folderPath + QFile::decodeName(*fileName);
        });
}

std::optional<QString> place(const QString &path, const QString &target)
{
    const qsizetype nameStart = target.lastIndexOf(u'/') + 1;
    const QString folderPath = target.left(nameStart);
    const QByteArray folderName
        = folderPath.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(folderPath);
    const UniqueFd folder(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return std::nullopt;
    const QByteArray from = QFile::encodeName(path);
    const std::optional<QByteArray> fileName
        = publishUnderFreeName(target.mid(nameStart), QString(), [&](const QByteArray &free) {
              return moveWithoutReplacing(AT_FDCWD, from, folder.get(), free);
          });
    if (!fileName)
        return std::nullopt;
    return folderPath + QFile::decodeName(*fileName);
}

std::optional<QString> write(const QString &folder, const QString &name, const QString &extension,
    const Writer &writer, Staging staging)
{
    Staged staged(folder, staging);
    if (!staged.isOpen())
        return std::nullopt;
    QFile &file = staged.file();
    if (!writer(file) || !file.flush() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return staged.place(name, extension, Durability::Synced);
}

} // namespace FreeNameFile
