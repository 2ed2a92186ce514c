#include "settings/IniContent.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Qt reaches GB18030 through ICU; without it every file can only be taken as UTF-8.
constexpr const char *gb18030 = "GB18030";

bool inRange(QByteArrayView bytes, qsizetype at, unsigned char low, unsigned char high)
{
    if (at >= bytes.size())
        return false;
    const auto byte = static_cast<unsigned char>(bytes[at]);
    return byte >= low && byte <= high;
}

// How many bytes the GB18030 character at `at` takes: two or four for a whole one, one for an
// ASCII byte or a byte that starts no whole character (the decoder takes those one by one).
qsizetype gb18030Length(QByteArrayView bytes, qsizetype at)
{
    if (!inRange(bytes, at, 0x81, 0xFE))
        return 1;
    if (inRange(bytes, at + 1, 0x40, 0x7E) || inRange(bytes, at + 1, 0x80, 0xFE))
        return 2;
    if (inRange(bytes, at + 1, '0', '9') && inRange(bytes, at + 2, 0x81, 0xFE)
        && inRange(bytes, at + 3, '0', '9'))
        return 4;
    return 1;
}

} // namespace

IniContent IniContent::fromFileBytes(const QByteArray &fileBytes)
{
    const bool littleEndian = fileBytes.startsWith("\xFF\xFE");
    if (littleEndian || fileBytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return { QString(utf16(fileBytes)).toUtf8(), Encoding::Utf8 };
    }
    const bool utf8 = fileBytes.isValidUtf8() || !QStringDecoder(gb18030).isValid();
    return { fileBytes, utf8 ? Encoding::Utf8 : Encoding::Gb18030 };
}

QString IniContent::decode(QByteArrayView part) const
{
    // a value that begins with U+FEFF keeps it: only the file's own start carries a
    // byte-order mark
    constexpr auto keepBom = QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder decoder = encoding == Encoding::Utf8
        ? QStringDecoder(QStringDecoder::Utf8, keepBom)
        : QStringDecoder(gb18030, keepBom);
    return decoder(part);
}

QByteArray IniContent::encode(const QString &text) const
{
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder(gb18030);
    return encoder(text);
}

qsizetype IniContent::indexOfAscii(QByteArrayView part, char ascii) const
{
    if (encoding == Encoding::Utf8)
        return part.indexOf(ascii); // UTF-8 uses no ASCII byte inside a character
    for (qsizetype i = 0; i < part.size(); i += gb18030Length(part, i)) {
        if (part[i] == ascii)
            return i;
    }
    return -1;
}
