#pragma once

#include "settings/IniFile.h"

#include <optional>

// The running number of pictures named by sequential numbers, kept in set.ini under
// [useNumUpto] upto so that it goes on across runs: after each take the file holds the number
// that the next picture gets.
//
// A synced rewrite of set.ini costs more than a small picture's own write, so only one take in
// a hundred waits for the disk; the others still replace the file whole, through a new file and
// a rename. A power cut may therefore leave an older number in the file. Whenever the file holds
// another number than this object last wrote (at the first take of a run, after such a power
// cut, after a failed write or an edit by hand), numbers whose pictures are in the picture
// folder are passed over, so that a number whose picture was saved is never handed out again.
class RunningNumber final
{
public:
    explicit RunningNumber(const IniFile &ini);

    // The stored number, exactly as stored ("00001" when there is none), as the next picture's
    // name, or the first number after it that no file in folder has; set.ini then holds the
    // number after it, padded with zeros to width (at most NameLimits::longestName). A stored
    // number below 0 or too large to count on starts again from 1, with a log line.
    QString take(qsizetype width, const QString &folder);

private:
    // When and where set.ini was last written, so that a file nobody touched since need not be
    // read again.
    struct Stamp
    {
        qint64 inode = -1;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        bool operator==(const Stamp &) const = default;
    };

    Stamp stamp() const;

    IniFile m_ini;
    // what this object last wrote, and the file as that write left it
    std::optional<QString> m_written;
    Stamp m_writtenStamp;
    int m_cachedWrites = 0;
};
