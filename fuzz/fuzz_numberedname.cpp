#include "FuzzInput.h"
#include "shared/NumberedName.h"

// The number lands before the last extension of the file name, never in a folder's name, and
// the path around it stays whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int number = input.number<int>();
    const QString path = input.textUpToZero();
    const QString numbered = numberedName(path, number);

    const QString mark = u'(' + QString::number(number) + u')';
    FUZZ_CHECK(numbered.size() == path.size() + mark.size());
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype at = numbered.indexOf(mark, nameStart);
    FUZZ_CHECK(at >= nameStart);
    FUZZ_CHECK(numbered.left(at) + numbered.mid(at + mark.size()) == path);
    // what follows the mark is the extension: empty or one dot and no more
    const QString extension = numbered.mid(at + mark.size());
    FUZZ_CHECK(extension.isEmpty()
        || (extension.startsWith(u'.') && !extension.mid(1).contains(u'.')
            && !extension.contains(u'/')));
    return 0;
}
