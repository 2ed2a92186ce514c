#include "FuzzInput.h"
#include "capture/NameLimits.h"
#include "capture/TextName.h"

#include <QList>

// Both names are a piece of the text's start (or the blank that stands for none), the first
// line stops at a line end, and the first X characters never split a character made of two
// UTF-16 units nor take more characters than a name can hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString xText = input.textUpToZero();
    // the bytes as a drop brings them, valid UTF-8 or not
    const QByteArray raw = input.rest();
    const QString txt = QString::fromUtf8(raw);

    const QString line = TextName::firstLine(raw);
    FUZZ_CHECK(line == u" "
        || (txt.startsWith(line)
            && (txt.mid(line.size()).startsWith(u'\n')
                || txt.mid(line.size()).startsWith(u"\r\n"))));
    FUZZ_CHECK(!line.contains(u'\n'));

    const QString chars = TextName::firstChars(raw, xText);
    FUZZ_CHECK(txt.startsWith(chars));
    const qsizetype end = chars.size();
    FUZZ_CHECK(end == 0 || end == txt.size() || !txt.at(end - 1).isHighSurrogate()
        || !txt.at(end).isLowSurrogate());
    // counted in characters, never more than a name can take
    FUZZ_CHECK(QStringView(chars).toUcs4().size() <= NameLimits::longestName);
    return 0;
}
