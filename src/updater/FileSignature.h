#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Ed25519 signatures and SHA-256 digests, as the maker makes them with a private key and the
// updater checks them with the matching public key. Keys travel as base64 text.
namespace FileSignature {

// The maker's side. A private key is the 32-byte seed of the key pair.
struct KeyPair
{
    QByteArray privateKey;
    QByteArray publicKey;
};
KeyPair generate();
// Empty when the private key is not 32 bytes.
QByteArray publicKeyOf(const QByteArray &privateKey);

// The raw 64-byte signature of the message; empty when the key is not valid.
QByteArray sign(const QByteArray &message, const QByteArray &privateKey);
// Whether the raw signature is the public key's over the message.
bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// The raw 32-byte SHA-256 digest of a regular file; nothing for anything else (a pipe or a
// device would read as some message, /dev/zero never end) or a file that cannot be read.
std::optional<QByteArray> sha256(const QString &path);

// Base64 text of exactly the given number of bytes; nothing for other text.
std::optional<QByteArray> decode(const QByteArray &base64, qsizetype bytes);

} // namespace FileSignature
