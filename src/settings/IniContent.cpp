#include "IniContent.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Qt reaches GB18030 through ICU; without it every file can only be taken as UTF-8.
constexpr const char *gb18030 = "GB18030";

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
    qsizetype i = 0;
    while (i < part.size()) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (byte == static_cast<unsigned char>(ascii))
            return i;
        if (byte < 0x81 || byte == 0xFF || i + 1 == part.size()) {
            ++i;
            continue;
        }
        // a lead byte: two bytes, or four when a digit follows
        const auto next = static_cast<unsigned char>(part[i + 1]);
        i += next >= '0' && next <= '9' ? 4 : 2;
    }
    return -1;
}
