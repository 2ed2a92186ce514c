/*
 * Builds the text of picture names: zero-padded numbers, text cut at a NUL, and random names whose
 * length comes from a setting.
 */
#include "capture/PictureNames.h"

#include "capture/BoxNumber.h"
#include "capture/NameLimits.h"

#include <chrono>
#include <random>

QString MyFormat(qint64 num, int d_len)
{
    QString s = QString::number(num);
    // The sign counts towards the width: -5 at width 4 gives "00-5".
    if (s.size() < d_len)
        s.prepend(QString(d_len - s.size(), u'0'));
    return s;
}

QString Trim0(const QString &sName)
{
    const qsizetype nul = sName.indexOf(QChar(u'\0'));
    return nul < 0 ? sName : sName.left(nul);
}

QString randomName(int length, quint64 seed)
{
    std::mt19937_64 generator(seed);
    QString s;
    s.reserve(std::max(length, 0));
    while (s.size() < length) {
        // u in [0, 1) with single precision; 9001 results over 123 codes keep the 36 allowed
        // codes within one count of each other
        const double u = double(generator() >> 40) / double(1 << 24);
        // A code outside 0-9 and a-z is dropped and the loop draws again: u = 0.011 gives 99,
        // which is "c", while u = 0.5 gives 4500 % 123 = 72, which is "H" and is skipped.
        const int r = int(BoxNumber::roundHalfEven(u * 9000.0)) % 123;
        if ((r >= '0' && r <= '9') || (r >= 'a' && r <= 'z'))
            s += QChar(r);
    }
    return s;
}

QString randomName(const QString &text5)
{
    const int length = NameLimits::length(BoxNumber::read(text5), "[picName] text5", text5);
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return randomName(length, quint64(ticks));
}
