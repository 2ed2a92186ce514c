#include "FuzzInput.h"
#include "updater/ResumableDownload.h"

// Every address comes out with a web scheme at its start, keeps all its own characters, and
// gets the prefix only once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString address = FuzzInput(data, size).textUpToZero();
    const QString prefixed = ResumableDownload::withHttpPrefix(address);

    const QString start = prefixed.trimmed();
    FUZZ_CHECK(start.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || start.startsWith(QLatin1String("https://"), Qt::CaseInsensitive));
    FUZZ_CHECK(prefixed.endsWith(address));
    FUZZ_CHECK(prefixed == address || prefixed == QLatin1String("http://") + address);
    FUZZ_CHECK(ResumableDownload::withHttpPrefix(prefixed) == prefixed);
    return 0;
}
