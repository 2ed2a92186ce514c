/*
 * Writes and checks the text that ties a release's version, size and digest to the exact bytes of
 * its configuration. Making and checking both build the signed bytes with the same function, so
 * they agree to the byte. A check goes from the key to the form of the text and then to the
 * signature, and hands out the release fields only once the signature has been verified.
 */
#include "updater/ReleaseSignature.h"

#include "shared/DottedVersion.h"
#include "updater/FileSignature.h"

#include <QList>
#include <QRegularExpression>

namespace ReleaseSignature {

namespace {

constexpr char header[] = "kestrup release 1";
constexpr qsizetype digestSize = 32;
constexpr qsizetype signatureSize = 64;

// The signed lines, each ended by a line feed; what is signed is these followed by config.txt.
QByteArray signedLines(const Release &release)
{
    return QByteArray(header) + "\nversion " + release.version.toLatin1() + "\nsize "
        + QByteArray::number(release.size) + "\nsha256 " + release.sha256.toHex() + '\n';
}

// Applied both before signing and after parsing; a Release left at its default size of -1 is
// refused.
bool isWellFormed(const Release &release)
{
    return isVersion(release.version) && release.size >= 0 && release.sha256.size() == digestSize;
}

// The value of a line "NAME VALUE"; nothing for any other line.
std::optional<QByteArray> field(const QByteArray &line, const QByteArray &name)
{
    // The space belongs to the match, so a longer name that merely begins the same is not taken.
    if (!line.startsWith(name + ' '))
        return std::nullopt;
    return line.mid(name.size() + 1);
}

std::optional<Release> parse(const QList<QByteArray> &lines)
{
    // Eighteen digits always fit in a qint64, so the conversion below cannot overflow.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,18}$"));
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    const auto version = field(lines[1], "version");
    const auto size = field(lines[2], "size");
    const auto digest = field(lines[3], "sha256");
    if (!version || !size || !digest || !number.match(QString::fromLatin1(*size)).hasMatch()
        || !hex.match(QString::fromLatin1(*digest)).hasMatch())
        return std::nullopt;
    Release release{ QString::fromLatin1(*version), size->toLongLong(),
        QByteArray::fromHex(*digest) };
    if (!isWellFormed(release))
        return std::nullopt;
    return release;
}

} // namespace

bool isVersion(const QString &version)
{
    return DottedVersion::parse(version).has_value();
}

QByteArray make(const QByteArray &config, const Release &release, const QByteArray &privateKey)
{
    if (!isWellFormed(release))
        return {};
    const QByteArray lines = signedLines(release);
    const QByteArray signature = FileSignature::sign(lines + config, privateKey);
    // Without a signature there is no text at all, rather than one that lacks its last line.
    if (signature.isEmpty())
        return {};
    return lines + "signature " + signature.toBase64() + '\n';
}

Checked check(
    const QByteArray &config, const QByteArray &signatureFile, const QByteArray &publicKey)
{
    // Tested before decoding, so that an absent key is told apart from a damaged one.
    if (publicKey.trimmed().isEmpty())
        return { Verdict::NoKey, {} };
    const auto key = FileSignature::decode(publicKey, 32);
    if (!key)
        return { Verdict::BadKey, {} };

    QList<QByteArray> lines = signatureFile.split('\n');
    // The line feed that ends the last line leaves an empty sixth piece after the split.
    if (lines.size() == 6 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 5 || lines[0] != header)
        return { Verdict::Malformed, {} };
    const auto release = parse(lines);
    const auto signatureText = field(lines[4], "signature");
    const auto signature
        = signatureText ? FileSignature::decode(*signatureText, signatureSize) : std::nullopt;
    // The text must equal what make would write for the same values, apart from a missing final
    // line feed. "size 007" parses as 7 but is written back as "size 7", so it is Malformed.
    if (!release || !signature
        || signedLines(*release) + "signature " + *signatureText + '\n' != lines.join('\n') + '\n')
        return { Verdict::Malformed, {} };
    if (!FileSignature::verify(signedLines(*release) + config, *signature, *key))
        return { Verdict::BadSignature, {} };
    return { Verdict::Good, *release };
}

} // namespace ReleaseSignature
