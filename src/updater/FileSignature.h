#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures of whole files, made by the maker with a private key and checked by the
// updater with the matching public key before it starts what it downloaded. Keys and
// signatures travel as base64 text.
namespace FileSignature {

enum class Verdict {
    Good,
    // No public key at all.
    NoKey,
    // A public key that is not 32 bytes of base64.
    BadKey,
    NoSignature,
    // A signature that is not 64 bytes of base64, or one that does not match the file.
    BadSignature,
    // The file cannot be read.
    Unreadable,
};

Verdict verify(const QString &path, const QByteArray &signature, const QByteArray &publicKey);

// The maker's side. A private key is the 32-byte seed of the key pair.
struct KeyPair
{
    QByteArray privateKey;
    QByteArray publicKey;
};
KeyPair generate();
// Empty when the private key is not 32 bytes.
QByteArray publicKeyOf(const QByteArray &privateKey);
// The raw 64-byte signature; nothing when the file cannot be read or the key is not valid.
std::optional<QByteArray> sign(const QString &path, const QByteArray &privateKey);

// Base64 text of exactly the given number of bytes; nothing for other text.
std::optional<QByteArray> decode(const QByteArray &base64, qsizetype bytes);

} // namespace FileSignature
