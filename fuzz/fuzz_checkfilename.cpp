#include "CheckFileName.h"
#include "FuzzInput.h"

#include <QStringView>

// No character that a file name cannot hold survives, and every other one stays in its place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = FuzzInput(data, size).textUpToZero();
    const QString checked = CheckFileName(name);

    for (const QChar c : QStringView(u"\\/*:?\"<>"))
        FUZZ_CHECK(!checked.contains(c));
    QString kept = name;
    kept.remove(u'\\').remove(u'/').remove(u'*');
    FUZZ_CHECK(checked.size() == kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (QStringView(u":?\"<>").contains(kept.at(i)))
            FUZZ_CHECK(checked.at(i).unicode() >= 0x2000);
        else
            FUZZ_CHECK(checked.at(i) == kept.at(i));
    }
    return 0;
}
