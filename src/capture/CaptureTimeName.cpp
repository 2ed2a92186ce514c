#include "capture/CaptureTimeName.h"

#include "capture/CaptureClock.h"
#include "shared/UsableFileName.h"

namespace {

bool isSeparator(QChar c)
{
    return c == u' ' || c == u',';
}

// Removes the time-zone field from a time format, with the brackets around it and the blanks
// or comma that part it from the rest: "h:mm:ss AP, t", "HH:mm:ss (t)" and "t HH:mm:ss" all
// come out as the bare time.
QString withoutZone(const QString &format)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            result += c;
            continue;
        }
        while (i + 1 < format.size() && format.at(i + 1) == u't')
            ++i;
        const bool bracketed = !result.isEmpty() && (result.back() == u'(' || result.back() == u'[')
            && i + 1 < format.size() && (format.at(i + 1) == u')' || format.at(i + 1) == u']');
        if (bracketed) {
            result.chop(1);
            ++i;
        }
        if (!result.isEmpty()) {
            while (!result.isEmpty() && isSeparator(result.back()))
                result.chop(1);
        } else {
            while (i + 1 < format.size() && isSeparator(format.at(i + 1)))
                ++i;
        }
    }
    return result;
}

} // namespace

QString captureTimeName(const QDateTime &now, const QLocale &locale)
{
    QString name = locale.toString(now.date(), QLocale::ShortFormat);
    const QTime time = now.time();
    // a time of day is only left out at the very start of a day, to the second
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        name += u' ' + locale.toString(time, withoutZone(locale.timeFormat(QLocale::LongFormat)));
    return name.replace(u':', u'-');
}

QString captureTimeName(const CaptureClock &clock)
{
    return captureTimeName(clock.now(), clock.locale());
}

QString usableName(const QString &name, const CaptureClock &clock)
{
    const QString usable = usableFileName(name);
    return usable.isEmpty() ? usableFileName(captureTimeName(clock)) : usable;
}
