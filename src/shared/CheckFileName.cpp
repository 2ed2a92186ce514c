#include "shared/CheckFileName.h"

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

} // namespace

QString CheckFileName(QString name)
{
    for (const Replacement &step : replacements)
        name.replace(QChar(step.found), step.replacedBy.toString());
    // line breaks and other control characters: no file name on Windows may hold them
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return name;
}
