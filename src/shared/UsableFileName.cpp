#include "shared/UsableFileName.h"

#include <array>

namespace {

struct Replacement
{
    char16_t found;
    QStringView replacedBy;
};

// applied one after the other, in this order
constexpr std::array<Replacement, 8> replacements{ {
    { u':', u"\uFF1A" },
    { u'\\', u"" },
    { u'/', u"" },
    { u'?', u"\uFF1F" },
    { u'*', u"" },
    { u'"', u"\u201D" },
    { u'>', u"\u300B" },
    { u'<', u"\u300A" },
} };

// No file name on Windows may hold a line break or another control character; a format
// character would show the name as other than it is ("invoice\u202Etxt.exe" reads as
// "invoiceexe.txt").
bool isRemoved(char32_t c)
{
    return c < 0x20 || c == 0x7F || c == 0x061C || QChar::category(c) == QChar::Other_Format;
}

} // namespace

QString usableFileName(QString name)
{
    for (const Replacement &step : replacements)
        name.replace(QChar(step.found), step.replacedBy.toString());
    QString kept;
    kept.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size()
            && name.at(i + 1).isLowSurrogate();
        const char32_t c
            = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        if (!isRemoved(c))
            kept += QStringView(name).sliced(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    // a "." in front hides the file; a "-" in front makes it an option to the command it is
    // given to
    qsizetype start = 0;
    while (start < kept.size() && (kept.at(start) == u'.' || kept.at(start) == u'-'))
        ++start;
    return kept.sliced(start);
}
