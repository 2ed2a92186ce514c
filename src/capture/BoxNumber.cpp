/*
 * Finds where the leading number of a text ends by moving an index over it, then converts only
 * that slice to a double. Rounding and the range test also work on doubles, so the cast to int
 * comes last and only sees a value that fits.
 */
#include "capture/BoxNumber.h"

#include <QByteArray>

#include <cmath>

namespace BoxNumber {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(QStringView text, qsizetype at)
{
    // The bounds test comes first, so a position at the very end of the text may be passed.
    return at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9';
}

qsizetype skipDigits(QStringView text, qsizetype at)
{
    while (isDigit(text, at))
        ++at;
    return at;
}

} // namespace

double read(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text.at(begin)))
        ++begin;
    qsizetype end = begin;
    if (end < text.size() && (text.at(end) == u'+' || text.at(end) == u'-'))
        ++end;
    const qsizetype mantissaStart = end;
    end = skipDigits(text, end);
    // Digits on either side of the point are enough: "5." and ".5" are read, while "-." gives 0.
    bool anyDigit = end > mantissaStart;
    if (end < text.size() && text.at(end) == u'.') {
        const qsizetype fractionStart = end + 1;
        end = skipDigits(text, fractionStart);
        anyDigit = anyDigit || end > fractionStart;
    }
    if (!anyDigit)
        return 0.0;
    // an exponent only counts when digits follow it
    if (end < text.size() && (text.at(end) == u'e' || text.at(end) == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < text.size() && (text.at(exponent) == u'+' || text.at(exponent) == u'-'))
            ++exponent;
        if (isDigit(text, exponent))
            end = skipDigits(text, exponent);
    }
    // an overflowing exponent reads as infinity, which no range check lets through
    return text.sliced(begin, end - begin).toLatin1().toDouble();
}

double roundHalfEven(double value)
{
    double whole = std::floor(value);
    const double fraction = value - whole;
    // 2.5 stays 2 and 3.5 becomes 4; -2.5 has the floor -3, which is odd, and becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole;
}

std::optional<int> toInt(double value, int min, int max)
{
    const double whole = roundHalfEven(value);
    // Written as a negated test so that NaN, which fails both comparisons, also gives nothing.
    if (!(whole >= min && whole <= max))
        return std::nullopt;
    return int(whole);
}

} // namespace BoxNumber
