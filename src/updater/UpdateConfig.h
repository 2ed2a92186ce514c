#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The updater's configuration file from the maker's site: fields separated by "|", namely the
// download address, the file name, the title, the size text, the main text and, a field older
// updaters never read, the download's signature. A missing field leaves what the window shows.
struct UpdateConfig
{
    // Far more than five short fields need; a larger file is refused unread.
    static constexpr qint64 maximumSize = 64 * 1024;

    // The text is read as the INI layer reads set.ini: UTF-8 when it is valid UTF-8, otherwise
    // GB18030, the encoding of the maker's GB2312 files.
    static UpdateConfig parse(const QByteArray &body);

    QString downloadAddress;
    std::optional<QString> fileName;
    std::optional<QString> title;
    std::optional<QString> sizeText;
    // the fifth field, or the whole text when there is none
    QString mainText;
    std::optional<QByteArray> signature;
};

// Only a plain name keeps the download in the updater's folder.
bool isPlainFileName(const QString &name);
