#pragma once

#include "updater/ReleaseSignature.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The updater's configuration file from the maker's site: five fields separated by "|", namely
// the download address, the file name, the title, the size text and the main text; any later
// field (older updaters read a signature from the sixth) is ignored.
struct UpdateConfig
{
    // Far more than five short fields need; a larger file is refused unread.
    static constexpr qint64 maximumSize = ReleaseSignature::maximumConfigSize;

    // The text is read as the INI layer reads set.ini: UTF-8 when it is valid UTF-8, otherwise
    // GB18030, the encoding of the maker's GB2312 files.
    static UpdateConfig parse(const QByteArray &body);

    QString downloadAddress;
    std::optional<QString> fileName;
    std::optional<QString> title;
    std::optional<QString> sizeText;
    // the fifth field, or the whole text when there is none
    QString mainText;
};

// Only a plain name keeps the download in the updater's folder: no folder, no hidden name (such
// as .bashrc) and no control or direction character that would show it as another name.
bool isPlainFileName(const QString &name);

// The longest name in bytes of the file system's encoding that the updater saves: the file
// system takes 255, and the work files beside it add ".dl.cfg" and, when the plain ones are
// taken, a number such as "(12)".
inline constexpr qsizetype longestFileName = 255 - qsizetype(sizeof("(9999).dl.cfg") - 1);

// Whether the name and its work files fit the file system.
bool fitsWithWorkFiles(const QString &name);
