#include "FuzzInput.h"
#include "shared/UsableFileName.h"

#include <QStringView>

#include <algorithm>

namespace {

bool isRemoved(char32_t c)
{
    return c < 0x20 || c == 0x7F || c == 0x061C || QChar::category(c) == QChar::Other_Format;
}

// The name without the characters that go, whole characters at a time.
QString withoutRemoved(const QString &name)
{
    QString kept;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size()
            && name.at(i + 1).isLowSurrogate();
        const char32_t c
            = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        if (!isRemoved(c) && c != u'\\' && c != u'/' && c != u'*')
            kept += QStringView(name).sliced(i, pair ? 2 : 1);
        i += pair ? 1 : 0;
    }
    return kept;
}

} // namespace

// No character that a file name cannot hold survives (nor a control or format character), the
// name begins with neither "." nor "-", and every other character stays in its place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = FuzzInput(data, size).textUpToZero();
    const QString checked = usableFileName(name);

    for (const QChar c : QStringView(u"\\/*:?\"<>"))
        FUZZ_CHECK(!checked.contains(c));
    FUZZ_CHECK(withoutRemoved(checked) == checked);
    FUZZ_CHECK(!checked.startsWith(u'.') && !checked.startsWith(u'-'));
    QString kept = withoutRemoved(name);
    // what the replacements turn into is neither "." nor "-", so only these go from the front
    while (kept.startsWith(u'.') || kept.startsWith(u'-'))
        kept.remove(0, 1);
    FUZZ_CHECK(checked.size() == kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (QStringView(u":?\"<>").contains(kept.at(i)))
            FUZZ_CHECK(checked.at(i).unicode() >= 0x2000);
        else
            FUZZ_CHECK(checked.at(i) == kept.at(i));
    }
    return 0;
}
