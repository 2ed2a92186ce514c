#include "settings/IniFile.h"

#include "settings/WholeFile.h"
#include "shared/LogCategories.h"

#include <QList>

#include <algorithm>
#include <cerrno>

#include <limits>
#include <optional>

namespace {

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its line break.
struct Line
{
    qsizetype begin;
    qsizetype contentEnd;
    qsizetype end;
};

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype begin = 0;
    // a UTF-8 byte-order mark belongs to no name
    if (bytes.startsWith("\xEF\xBB\xBF"))
        begin = 3;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        end = end < 0 ? bytes.size() : end + 1;
        qsizetype contentEnd = end;
        while (
            contentEnd > begin && (bytes[contentEnd - 1] == '\n' || bytes[contentEnd - 1] == '\r'))
            --contentEnd;
        lines.append({ begin, contentEnd, end });
        begin = end;
    }
    return lines;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(
        bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A name as it reads in both encodings; ASCII, as names mostly are, needs no decoder, which
// costs more to make than the name does to read.
QString decodedName(const IniContent &content, QByteArrayView bytes)
{
    bytes = bytes.trimmed();
    return isAscii(bytes) ? QString::fromLatin1(bytes) : content.decode(bytes);
}

bool sameName(const IniContent &content, QByteArrayView bytes, QStringView name)
{
    return decodedName(content, bytes).compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<QByteArrayView> sectionName(const IniContent &file, QByteArrayView content)
{
    content = content.trimmed();
    if (!content.startsWith('['))
        return std::nullopt;
    const qsizetype close = file.indexOfAscii(content, ']');
    return content.sliced(1, (close < 0 ? content.size() : close) - 1);
}

// Where a key stands, or where it would go.
struct KeyPlace
{
    qsizetype sectionLine = -1; // line index of the section's header
    qsizetype lastFilledLine = -1; // last non-blank line of the section
    qsizetype keyLine = -1;
    qsizetype valueBegin = -1; // byte after the equals sign
};

KeyPlace findKey(
    const IniContent &file, const QList<Line> &lines, QStringView section, QStringView key)
{
    const QByteArray &bytes = file.bytes;
    KeyPlace place;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArrayView content(
            bytes.constData() + lines[i].begin, lines[i].contentEnd - lines[i].begin);
        if (const auto name = sectionName(file, content)) {
            if (place.sectionLine >= 0)
                break; // the first section of that name is the one that counts
            if (sameName(file, *name, section))
                place.sectionLine = place.lastFilledLine = i;
            continue;
        }
        if (place.sectionLine < 0)
            continue;
        if (!content.trimmed().isEmpty())
            place.lastFilledLine = i;
        const qsizetype equals = file.indexOfAscii(content, '=');
        if (equals >= 0 && sameName(file, content.first(equals), key)) {
            place.keyLine = i;
            place.valueBegin = lines[i].begin + equals + 1;
            return place;
        }
    }
    return place;
}

// A missing file reads as empty; one that exists but cannot be read, or is too large, gives
// nothing.
std::optional<IniContent> load(const QString &path)
{
    const std::optional<QByteArray> bytes = WholeFile::read(path, IniFile::maxFileBytes);
    if (!bytes) {
        if (errno == EFBIG)
            qCWarning(lcSettings).noquote()
                << path << "is larger than 1 MiB: it is left as it is and not read, and the"
                << "built-in settings are used";
        return std::nullopt;
    }
    return IniContent::fromFileBytes(*bytes);
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// A name is found again only as the reader sees it: blanks around it trimmed, a section's
// name ended by its first "]", a key's by its first "=", and a line that begins with "[" taken
// for a section. Any other name would be written in vain, and again at every write.
bool readsBack(const QString &name, QChar end)
{
    return !hasLineBreak(name) && !name.contains(end)
        && (name.isEmpty() || (!isBlank(name.front()) && !isBlank(name.back())));
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path) { }

IniFile::Values IniFile::read() const
{
    return Values(load(m_path).value_or(IniContent()));
}

int IniFile::readInt(const QString &section, const QString &key, int defaultValue) const
{
    return read().readInt(section, key, defaultValue);
}

QString IniFile::readText(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return read().readText(section, key, defaultValue);
}

IniFile::Values::Values(IniContent file) : m_content(std::move(file))
{
    const QByteArray &bytes = m_content.bytes;
    const auto foldedName
        = [this](QByteArrayView name) { return decodedName(m_content, name).toCaseFolded(); };
    QHash<QString, Span> *keys = nullptr; // of the section the line is in, while it counts
    for (const Line &line : splitLines(bytes)) {
        const QByteArrayView content(bytes.constData() + line.begin, line.contentEnd - line.begin);
        if (const auto name = sectionName(m_content, content)) {
            const QString folded = foldedName(*name);
            // the first section of that name is the one that counts
            keys = m_sections.contains(folded) ? nullptr : &m_sections[folded];
            continue;
        }
        const qsizetype equals = keys ? m_content.indexOfAscii(content, '=') : -1;
        if (equals < 0)
            continue;
        // the first of duplicate keys wins
        const QString key = foldedName(content.first(equals));
        if (!keys->contains(key))
            keys->insert(key, Span{ line.begin + equals + 1, line.contentEnd });
    }
}

std::optional<QString> IniFile::Values::value(const QString &section, const QString &key) const
{
    const auto keys = m_sections.constFind(section.toCaseFolded());
    if (keys == m_sections.cend())
        return std::nullopt;
    const auto found = keys->constFind(key.toCaseFolded());
    if (found == keys->cend())
        return std::nullopt;
    const auto [begin, end] = *found;
    return m_content.decode(QByteArrayView(m_content.bytes).sliced(begin, end - begin));
}

int IniFile::Values::readInt(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<QString> value = this->value(section, key);
    if (!value || value->trimmed().isEmpty())
        return defaultValue;

    QStringView text = QStringView(*value).trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        number = std::min<qint64>(
            number * 10 + (c.unicode() - u'0'), qint64(std::numeric_limits<int>::max()) + 1);
    }
    number = negative ? -number : number;
    return int(std::clamp<qint64>(
        number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString IniFile::Values::readText(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<QString> value = this->value(section, key);
    if (!value)
        return defaultValue;
    QString text = value->trimmed();
    if (text.size() > maxValueLength) {
        // never split a character made of two UTF-16 units
        qsizetype cut = maxValueLength;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

bool IniFile::writeText(
    const QString &section, const QString &key, const QString &value, Durability durability) const
{
    // a line break would plant lines of its own in the file
    if (!readsBack(section, u']') || !readsBack(key, u'=') || key.startsWith(u'[')
        || hasLineBreak(value))
        return false;
    std::optional<IniContent> file = load(m_path);
    if (!file)
        return false; // never replace a file whose lines could not be kept
    QByteArray &bytes = file->bytes;
    const QList<Line> lines = splitLines(bytes);
    const KeyPlace place = findKey(*file, lines, section, key);
    const QByteArray encoded = file->encode(value);

    if (place.keyLine >= 0) {
        bytes.replace(
            place.valueBegin, lines[place.keyLine].contentEnd - place.valueBegin, encoded);
    } else {
        const QByteArray keyLine = file->encode(key) + '=' + encoded + "\r\n";
        if (place.sectionLine >= 0) {
            const Line &after = lines[place.lastFilledLine];
            // a lone CR ends no line: the new key would join the section's header
            const bool hasBreak = bytes[after.end - 1] == '\n';
            bytes.insert(after.end, hasBreak ? keyLine : "\r\n" + keyLine);
        } else {
            if (!bytes.isEmpty() && !bytes.endsWith('\n'))
                bytes += "\r\n";
            bytes += '[' + file->encode(section) + "]\r\n" + keyLine;
        }
    }

    return WholeFile::replace(m_path, bytes, durability);
}
