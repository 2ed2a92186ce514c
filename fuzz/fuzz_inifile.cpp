#include "FuzzInput.h"
#include "settings/IniContent.h"
#include "settings/IniFile.h"
#include "settings/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One folder on a memory file system where it can: every execution writes the file.
const QString &iniPath()
{
    static QTemporaryDir folder(QDir("/dev/shm").exists()
            ? QStringLiteral("/dev/shm/ini-fuzz-XXXXXX")
            : QDir::tempPath() + "/ini-fuzz-XXXXXX");
    static const QString path = folder.filePath(QStringLiteral("set.ini"));
    return path;
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// What readText gives back for a value that was written.
QString asRead(const QString &value)
{
    QString text = value.trimmed();
    if (text.size() > IniFile::maxValueLength)
        text.truncate(text.at(IniFile::maxValueLength - 1).isHighSurrogate()
                ? IniFile::maxValueLength - 1
                : IniFile::maxValueLength);
    return text;
}

// The write changed one stretch of the old bytes, and that stretch holds no line break: every
// other line survives byte for byte.
bool changedWithinOneLine(const QByteArray &before, const QByteArray &after)
{
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (
        tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return !before.sliced(head, before.size() - head - tail).contains('\n');
}

} // namespace

// Arbitrary file bytes, read and then written with a section, key and value from the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString section = input.textUpToZero();
    const QString key = input.textUpToZero();
    const QString value = input.textUpToZero();
    const QByteArray fileBytes = input.rest();

    const QString &path = iniPath();
    putFile(path, fileBytes);
    const IniFile ini(path);
    const QString before = ini.readText(section, key, QString());
    FUZZ_CHECK(before.size() <= IniFile::maxValueLength);
    ini.readInt(section, key, 7);

    const IniContent old = IniContent::fromFileBytes(fileBytes);
    const bool written = ini.writeText(section, key, value);
    const QByteArray after = WholeFile::read(path).value_or(QByteArray());
    if (!written) {
        FUZZ_CHECK(after == fileBytes);
        return 0;
    }
    // a UTF-16 file is rewritten whole in UTF-8; its lines must survive that conversion
    FUZZ_CHECK(changedWithinOneLine(old.bytes, after));
    // a write may turn a GB18030 file into valid UTF-8, which then reads differently
    if (IniContent::fromFileBytes(after).encoding == old.encoding)
        FUZZ_CHECK(ini.readText(section, key, QStringLiteral("\n")) == asRead(value));
    return 0;
}
