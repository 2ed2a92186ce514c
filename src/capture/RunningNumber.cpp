#include "capture/RunningNumber.h"

#include "capture/BoxNumber.h"
#include "capture/NameLimits.h"
#include "capture/PictureNames.h"
#include "shared/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <sys/stat.h>

namespace {

const QLatin1StringView section("useNumUpto");
const QLatin1StringView key("upto");

// the writes between two synced ones
constexpr int cachedWrites = 99;
// every whole number up to here is exact as a double, as BoxNumber reads it
constexpr qint64 largest = (qint64(1) << 53) - 1;

bool isPlainNumber(QStringView text)
{
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The numbers that files in the folder are named by: 00012.jpg, 12(1).jpg and 12.png are all 12.
QSet<qint64> numbersInUse(const QString &folder)
{
    QSet<qint64> numbers;
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        qsizetype end = 0;
        while (end < name.size() && name.at(end) >= u'0' && name.at(end) <= u'9')
            ++end;
        if (end == 0 || (end < name.size() && name.at(end) != u'.' && name.at(end) != u'('))
            continue;
        bool ok = false;
        const qint64 number = QStringView(name).first(end).toLongLong(&ok);
        if (ok)
            numbers.insert(number);
    }
    return numbers;
}

} // namespace

RunningNumber::RunningNumber(const IniFile &ini) : m_ini(ini) { }

QString RunningNumber::take(qsizetype width, const QString &folder)
{
    const int digits = NameLimits::length(
        double(width), "the length of [picName] text3", QString::number(width));
    // a burst reads nothing back: set.ini as this object left it holds what it wrote
    const bool untouched = m_written && m_writtenStamp.inode >= 0 && stamp() == m_writtenStamp;
    const QString stored
        = untouched ? *m_written : Trim0(m_ini.readText(section, key, QStringLiteral("00001")));
    QString name = stored;
    double next = BoxNumber::roundHalfEven(BoxNumber::read(stored) + 1.0);
    if (!(next >= 1.0 && next <= double(largest))) {
        qCWarning(lcCapture).noquote().nospace()
            << "the running number \"" << stored << "\" in set.ini cannot be counted on; "
            << "numbering starts again from 1";
        name = MyFormat(1, digits);
        next = 2.0;
    }
    if ((!m_written || stored != *m_written) && isPlainNumber(name)) {
        const QSet<qint64> inUse = numbersInUse(folder);
        qint64 number = qint64(next) - 1;
        if (inUse.contains(number)) {
            while (inUse.contains(number) && number < largest)
                ++number;
            name = MyFormat(number, digits);
            next = double(number + 1);
        }
    }

    const QString nextName = MyFormat(qint64(next), digits);
    const bool synced = m_cachedWrites >= cachedWrites;
    // a failed write goes unnoticed here: the next take finds the file unchanged and passes
    // over this number once its picture is saved
    if (m_ini.writeText(section, key, nextName, synced ? Durability::Whole : Durability::Cached)) {
        m_written = nextName;
        m_writtenStamp = stamp();
        m_cachedWrites = synced ? 0 : m_cachedWrites + 1;
    } else {
        m_written.reset();
    }
    return name;
}

RunningNumber::Stamp RunningNumber::stamp() const
{
    struct stat status = {};
    if (::stat(QFile::encodeName(m_ini.path()).constData(), &status) != 0)
        return {};
    // every write replaces the file, so a new inode tells a write as surely as the time does
    return { qint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}
