#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The updater's configuration file from the maker's site: fields separated by "|", namely the
// download address, the file name, the title, the size text, the main text and, a field older
// updaters never read, the download's signature. A missing field leaves what the window shows.
struct UpdateConfig
{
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
