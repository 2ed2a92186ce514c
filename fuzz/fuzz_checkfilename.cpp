#include "FuzzInput.h"
#include "shared/CheckFileName.h"

#include <QStringView>

#include <algorithm>

// No character that a file name cannot hold survives (nor a control character), and every other one
// stays in its place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = FuzzInput(data, size).textUpToZero();
    const QString checked = CheckFileName(name);

    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    for (const QChar c : QStringView(u"\\/*:?\"<>"))
        FUZZ_CHECK(!checked.contains(c));
    FUZZ_CHECK(std::none_of(checked.cbegin(), checked.cend(), isControl));
    QString kept = name;
    kept.remove(u'\\').remove(u'/').remove(u'*');
    kept.removeIf(isControl);
    FUZZ_CHECK(checked.size() == kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (QStringView(u":?\"<>").contains(kept.at(i)))
            FUZZ_CHECK(checked.at(i).unicode() >= 0x2000);
        else
            FUZZ_CHECK(checked.at(i) == kept.at(i));
    }
    return 0;
}
