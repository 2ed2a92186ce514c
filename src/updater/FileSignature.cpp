/*
 * Wraps libsodium's Ed25519 and SHA-256 calls in functions that take and return byte arrays. Keys
 * and signatures from the caller have their lengths checked first, since libsodium reads fixed
 * sizes from bare pointers, and ready() must succeed before any result is made. Failure comes back
 * as an empty array, false or nullopt, so callers have to test what they get.
 */
#include "updater/FileSignature.h"

#include "shared/RegularFile.h"

#include <QFile>

#include <sodium.h>

namespace FileSignature {

namespace {

// The file's bytes, mapped rather than read, so that a large download needs no copy in memory.
class MappedFile
{
public:
    explicit MappedFile(const QString &path)
    {
        // Regular files only: a pipe or a device would read as some message, /dev/zero never end.
        std::optional<UniqueFd> descriptor
            = RegularFile::openForReading(QFile::encodeName(path), RegularFile::Links::Followed);
        if (!descriptor || !RegularFile::adopt(m_file, std::move(*descriptor), QIODevice::ReadOnly))
            return;
        m_size = m_file.size();
        m_readable = true;
        // An empty file has nothing to map: it stays readable with null data and size 0, and
        // sha256() gives the digest of the empty message.
        if (m_size > 0) {
            m_data = m_file.map(0, m_size);
            m_readable = m_data != nullptr;
        }
    }

    bool readable() const { return m_readable; }
    const unsigned char *data() const { return m_data; }
    unsigned long long size() const { return static_cast<unsigned long long>(m_size); }

private:
    // Owns the mapping, so the pointer from data() is valid only as long as this object lives.
    QFile m_file;
    uchar *m_data = nullptr;
    qint64 m_size = 0;
    bool m_readable = false;
};

// sodium_init() returns 0 the first time and 1 once it is initialised, so calling this before each
// operation is fine.
bool ready()
{
    return sodium_init() >= 0;
}

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// The key pair of a private key, the secret half in libsodium's expanded form.
struct Expanded
{
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, Qt::Uninitialized);

    // The private key must hold crypto_sign_SEEDBYTES bytes, which publicKeyOf() and sign() check
    // before they come here.
    explicit Expanded(const QByteArray &privateKey)
    {
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
            reinterpret_cast<unsigned char *>(secretKey.data()), bytes(privateKey));
    }
    // Unlike a plain memset, sodium_memzero is not optimised away before the memory is freed. The
    // array must not be shared: data() would then detach and the wipe would reach only the new
    // copy, hence no copying.
    ~Expanded() { sodium_memzero(secretKey.data(), std::size_t(secretKey.size())); }
    Expanded(const Expanded &) = delete;
    Expanded &operator=(const Expanded &) = delete;
};

} // namespace

std::optional<QByteArray> decode(const QByteArray &base64, qsizetype size)
{
    // Surrounding white space, such as a final line end, is dropped first; a stray character
    // inside the text makes the decoding fail instead of being skipped.
    const auto result
        = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return std::nullopt;
    return result.decoded;
}

KeyPair generate()
{
    if (!ready())
        return {};
    QByteArray seed(crypto_sign_SEEDBYTES, Qt::Uninitialized);
    randombytes_buf(seed.data(), std::size_t(seed.size()));
    // The seed itself is the private key, and its public key is derived just as for a stored one.
    return { seed, publicKeyOf(seed) };
}

QByteArray publicKeyOf(const QByteArray &privateKey)
{
    if (privateKey.size() != crypto_sign_SEEDBYTES || !ready())
        return {};
    return Expanded(privateKey).publicKey;
}

QByteArray sign(const QByteArray &message, const QByteArray &privateKey)
{
    if (privateKey.size() != crypto_sign_SEEDBYTES || !ready())
        return {};
    const Expanded keys(privateKey);
    QByteArray signature(crypto_sign_BYTES, Qt::Uninitialized);
    // The null stands for the signature's length, which for Ed25519 is always crypto_sign_BYTES.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
        bytes(message), std::size_t(message.size()), bytes(keys.secretKey));
    return signature;
}

bool verify(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // The length tests have to come before the call, which cannot see how long the arrays are; it
    // returns 0 for a valid signature.
    return signature.size() == crypto_sign_BYTES && publicKey.size() == crypto_sign_PUBLICKEYBYTES
        && ready()
        && crypto_sign_verify_detached(
               bytes(signature), bytes(message), std::size_t(message.size()), bytes(publicKey))
        == 0;
}

std::optional<QByteArray> sha256(const QString &path)
{
    const MappedFile file(path);
    if (!file.readable() || !ready())
        return std::nullopt;
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(digest.data()), file.data(), file.size());
    return digest;
}

} // namespace FileSignature
