#pragma once

#include "settings/IniContent.h"
#include "shared/Durability.h"

#include <QHash>
#include <QString>

#include <optional>

// A private-profile (INI) file read and written one key at a time, straight on the file's
// bytes: no cache, and every line the program does not write (other sections, other keys,
// comments, blank lines) survives each write byte for byte. Section and key names match
// without regard to letter case; the first of duplicate sections or keys wins. New lines end
// in CR LF. The encoding is decided once for the whole file (see IniContent): UTF-8, or
// GB18030 for a file from the maker's GB2312 systems; new values take the file's encoding.
// A UTF-16 file is the one exception to byte-for-byte: its first write rewrites it in UTF-8.
// A file larger than maxFileBytes is neither read nor written: it reads as missing, every write
// fails, and each refusal is logged.
class IniFile final
{
public:
    // The file's values as they stood at one moment, parsed once, so that reading many keys
    // costs one pass over the file.
    class Values final
    {
    public:
        // Leading blanks, an optional sign, then decimal digits up to the first other
        // character; no digits give 0. A missing file, section or key, or an empty value, gives
        // the default.
        int readInt(const QString &section, const QString &key, int defaultValue) const;

        // The value with blanks at both ends removed, cut to its first 255 characters. A
        // missing file, section or key gives the default.
        QString readText(
            const QString &section, const QString &key, const QString &defaultValue) const;

    private:
        friend class IniFile;
        explicit Values(IniContent file);
        std::optional<QString> value(const QString &section, const QString &key) const;

        // where a value's bytes begin and end
        using Span = std::pair<qsizetype, qsizetype>;

        IniContent m_content;
        // the first section of each name and the first line of each key in it, by their names
        // case-folded
        QHash<QString, QHash<QString, Span>> m_sections;
    };

    explicit IniFile(const QString &path);

    QString path() const { return m_path; }

    // Reads the whole file once.
    Values read() const;

    // One key, read from the file as it stands now.
    int readInt(const QString &section, const QString &key, int defaultValue) const;
    QString readText(const QString &section, const QString &key, const QString &defaultValue) const;

    // Replaces the key's value where it stands, adds the key at the end of its section, or adds
    // the section at the end of the file, creating the file. The old file stays whole when the
    // write fails, and the write fails for a section, key or value that holds a line break, for
    // a name that would not be found again (blanks at either end, a "]" in a section, a "=" in
    // a key or a "[" at its start) and for a file that must not be replaced (see
    // WholeFile::replace); returns false then. A Cached write still replaces the file whole,
    // through a new file and a rename, but does not wait for the disk.
    bool writeText(const QString &section, const QString &key, const QString &value,
        Durability durability = Durability::Whole) const;

    static constexpr qsizetype maxValueLength = 255;
    // far beyond any set.ini the program writes; a larger one would cost seconds at every read
    static constexpr qint64 maxFileBytes = 1 << 20;

private:
    QString m_path;
};
