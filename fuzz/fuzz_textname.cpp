#include "FuzzInput.h"
#include "TextName.h"

// Both names are a piece of the text's start (or the blank that stands for none), and the
// first X characters never split a character made of two UTF-16 units.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const QString xText = input.textUpToZero();
    // UTF-16 units straight from the bytes, so that lone surrogates reach the helpers too
    const QByteArray raw = input.rest();
    const QString txt(reinterpret_cast<const QChar *>(raw.constData()), raw.size() / 2);

    const QString line = TextName::firstLine(txt);
    FUZZ_CHECK(line == u" " || (txt.startsWith(line) && txt.mid(line.size()).startsWith(u"\r\n")));
    FUZZ_CHECK(!line.contains(u"\r\n"));

    if (const std::optional<QString> chars = TextName::firstChars(txt, xText)) {
        FUZZ_CHECK(txt.startsWith(*chars));
        const qsizetype end = chars->size();
        FUZZ_CHECK(end == 0 || end == txt.size() || !txt.at(end - 1).isHighSurrogate()
            || !txt.at(end).isLowSurrogate());
    }
    return 0;
}
