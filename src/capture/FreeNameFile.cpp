#include "FreeNameFile.h"

#include "NumberedName.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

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

// The name(number) + extension path, its name cut so that it fits the file system.
QString candidate(const QString &folder, const QString &name, const QString &extension, int number)
{
    const QString numberText = number > 0 ? u'(' + QString::number(number) + u')' : QString();
    const QString base = fitted(name, maxNameBytes - byteSize(extension) - byteSize(numberText));
    const QString path = folder + u'/' + base + extension;
    return number > 0 ? numberedName(path, number) : path;
}

bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

std::optional<QString> write(
    const QString &folder, const QString &name, const QString &extension, const Writer &writer)
{
    // the system would end the path at a NUL and miss both the extension and the numbering
    const QString storable = QString(name).remove(QChar(u'\0'));
    for (int number = 0; number < std::numeric_limits<int>::max(); ++number) {
        const QString path = candidate(folder, storable, extension, number);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (isTaken(path))
                continue;
            return std::nullopt;
        }
        const bool written = writer(file) && file.flush();
        file.close();
        if (written && file.error() == QFileDevice::NoError)
            return path;
        file.remove();
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace FreeNameFile
