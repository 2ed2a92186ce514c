#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The maker's signed word on one release, kept beside config.txt on the site as config.txt.sig:
// the version, the download's exact size and SHA-256 digest, and one Ed25519 signature over
// those lines together with config.txt's exact bytes (the address, the file name and the texts
// shown). The updater acts on nothing that it does not cover.
//
//   kestrup release 1
//   version 1.1
//   size 4718592
//   sha256 <64 hex digits>
//   signature <base64 of 64 bytes>
namespace ReleaseSignature {

// config.txt is a few short fields; a larger file is refused unread, by both sides.
inline constexpr qint64 maximumConfigSize = 64 * 1024;
// The signature file is five short lines.
inline constexpr qint64 maximumSize = 1024;

struct Release
{
    // Digits separated by dots, such as "1.1".
    QString version;
    qint64 size = -1;
    // The raw 32 bytes.
    QByteArray sha256;
};

// The signature file's text for this release and configuration; empty when the key is not a
// valid private key or a field is not well formed.
QByteArray make(const QByteArray &config, const Release &release, const QByteArray &privateKey);

enum class Verdict {
    Good,
    // The build carries no public key.
    NoKey,
    // The build's public key is not 32 bytes of base64.
    BadKey,
    // Not a signature file of this form.
    Malformed,
    // Well formed, but not the key's signature over this configuration and these fields.
    BadSignature,
};

struct Checked
{
    Verdict verdict;
    // Only meaningful when the verdict is Good.
    Release release;
};

// publicKey is base64 text, as the build carries it.
Checked check(
    const QByteArray &config, const QByteArray &signatureFile, const QByteArray &publicKey);

// Whether a version text is a plain dotted number (see DottedVersion).
bool isVersion(const QString &version);

} // namespace ReleaseSignature
