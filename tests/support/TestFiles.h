#pragma once

#include <QByteArray>
#include <QString>

// Whole files in and out, for fixtures and for checking what the program wrote.
namespace TestFiles {

// The file's bytes; empty when it cannot be read.
QByteArray read(const QString &path);

// Replaces the file with these bytes; false when that failed.
bool write(const QString &path, const QByteArray &content);

} // namespace TestFiles
