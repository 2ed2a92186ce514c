#include "FuzzInput.h"
#include "capture/PictureNames.h"

// The number's own text with just enough zeros in front (of a minus sign too) to make it d_len
// long.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int num = input.number<int>();
    const int d_len = input.number<std::int16_t>();
    const QString text = MyFormat(num, d_len);

    const QString plain = QString::number(num);
    FUZZ_CHECK(text.endsWith(plain));
    FUZZ_CHECK(text.size() == std::max<qsizetype>(plain.size(), d_len));
    FUZZ_CHECK(text.chopped(plain.size()).count(u'0') == text.size() - plain.size());
    return 0;
}
