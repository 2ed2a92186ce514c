#include "FuzzInput.h"
#include "download/FileNameInPath.h"

// The name is the text after the path's last separator and holds none; without its extension
// it is that name up to its last dot.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzInput(data, size).textUpToZero();
    const QString name = fileNameInPath(path, Extension::Keep);
    const QString bare = fileNameInPath(path, Extension::Drop);

    if (name.isEmpty()) {
        FUZZ_CHECK(bare.isEmpty());
        return 0;
    }
    FUZZ_CHECK(path.trimmed().endsWith(name));
    FUZZ_CHECK(!name.contains(u'\\'));
    FUZZ_CHECK(path.contains(u'\\') || !name.contains(u'/'));
    FUZZ_CHECK(name.contains(u'.'));
    FUZZ_CHECK(name.startsWith(bare));
    FUZZ_CHECK(name.mid(bare.size()).startsWith(u'.'));
    FUZZ_CHECK(!name.mid(bare.size() + 1).contains(u'.'));
    return 0;
}
