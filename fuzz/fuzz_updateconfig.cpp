#include "FuzzInput.h"
#include "settings/IniContent.h"
#include "updater/UpdateConfig.h"

#include <QDir>

// Any configuration text, decoded as set.ini is, gives its fields back in order, and a file name
// taken as plain never leads the download out of the updater's folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body = FuzzInput(data, size).rest();
    const UpdateConfig config = UpdateConfig::parse(body);

    const IniContent content = IniContent::fromFileBytes(body);
    const QString text = content.decode(content.bytes);
    const qsizetype fields = text.count(u'|') + 1;
    FUZZ_CHECK(text.startsWith(config.downloadAddress));
    FUZZ_CHECK(config.fileName.has_value() == (fields > 1));
    FUZZ_CHECK(config.title.has_value() == (fields > 2));
    FUZZ_CHECK(config.sizeText.has_value() == (fields > 3));
    FUZZ_CHECK(fields > 4 || config.mainText == text);

    if (config.fileName && isPlainFileName(*config.fileName)) {
        const QString folder = QStringLiteral("/home/user/updates");
        const QString path = QDir::cleanPath(folder + u'/' + *config.fileName);
        FUZZ_CHECK(path.startsWith(folder + u'/'));
        FUZZ_CHECK(!path.mid(folder.size() + 1).contains(u'/'));
    }
    return 0;
}
