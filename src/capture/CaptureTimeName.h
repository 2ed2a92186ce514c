#pragma once

#include <QString>

struct CaptureClock;
class QDateTime;
class QLocale;

// The capture-time name: the date in the locale's short format, one blank and the time in its
// long format without the time zone, every ":" replaced by "-". At exactly midnight the date
// stands alone.
QString captureTimeName(const QDateTime &now, const QLocale &locale);
QString captureTimeName(const CaptureClock &clock);

// The name made usable by usableFileName; the capture-time name when nothing of it is left (an
// empty first line, a name of dots), as a file named ".txt" would be hidden.
QString usableName(const QString &name, const CaptureClock &clock);
