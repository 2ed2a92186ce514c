#pragma once

#include <QByteArray>
#include <QString>

// The bytes of one INI file and their encoding, decided once for the whole file: a file that
// is valid UTF-8 throughout is UTF-8, any other is GB18030 (a file from the maker's GB2312
// systems). Deciding value by value would read GB2312 texts that happen to be valid UTF-8 as
// the wrong characters.
struct IniContent
{
    enum class Encoding { Utf8, Gb18030 };

    // UTF-16 with its byte-order mark becomes UTF-8, so that a write rewrites the whole file in
    // UTF-8 rather than leave it half in each; anything else stays byte for byte.
    static IniContent fromFileBytes(const QByteArray &fileBytes);

    QString decode(QByteArrayView part) const;
    // a new value in the file's own encoding keeps the file readable as a whole
    QByteArray encode(const QString &text) const;

    // The first byte equal to an ASCII character that is that character, not the second byte
    // of a GB18030 character ("揮" is 93 5D, whose second byte is "]"); -1 if there is none.
    qsizetype indexOfAscii(QByteArrayView part, char ascii) const;

    QByteArray bytes;
    Encoding encoding = Encoding::Utf8;
};
