#include "shared/ServerText.h"

#include <limits>

namespace ServerText {

namespace {

bool isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format: // the direction marks, overrides and isolates among them
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escaped(char32_t c)
{
    return c < 0x100 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                     : QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
}

// Escapes until the result would pass limit characters; whether all of the text fitted.
bool appendVisible(QString &out, QStringView text, qsizetype limit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // a lone surrogate's category is Other_Surrogate, so it is escaped too
        const QString piece = isHidden(c) ? escaped(c) : QString::fromUcs4(&c, 1);
        if (out.size() + piece.size() > limit)
            return false;
        out += piece;
    }
    return true;
}

} // namespace

QString visible(QStringView text)
{
    QString out;
    out.reserve(text.size());
    appendVisible(out, text, std::numeric_limits<qsizetype>::max());
    return out;
}

QString quoted(QStringView text)
{
    QString out;
    const bool whole = appendVisible(out, text, maximumLength);
    return u'“' + out + (whole ? QStringLiteral("”") : QStringLiteral("…”"));
}

QString quoted(const QByteArray &bytes)
{
    return quoted(QString::fromLatin1(bytes));
}

} // namespace ServerText
