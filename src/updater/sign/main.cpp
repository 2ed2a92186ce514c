// kestrup-sign: the maker's tool for signing updates.
//
//   kestrup-sign keygen PRIVATE-KEY-FILE
//       writes a new private key, readable by its owner only, and prints the public key (base64)
//   kestrup-sign release PRIVATE-KEY-FILE VERSION CONFIG-FILE DOWNLOAD
//       writes CONFIG-FILE.sig: the version, DOWNLOAD's size and digest, and one signature over
//       them and CONFIG-FILE's exact bytes (address, file name and texts)
//
// The public key goes into the build of kestrup (KESTRUP_PUBLIC_KEY). The private key is never
// printed, and one that others can read is refused.

#include "shared/RegularFile.h"
#include "updater/FileSignature.h"
#include "updater/ReleaseSignature.h"
#include "updater/UpdateConfig.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fputs("usage: kestrup-sign keygen PRIVATE-KEY-FILE\n"
               "       kestrup-sign release PRIVATE-KEY-FILE VERSION CONFIG-FILE DOWNLOAD\n",
        stderr);
    return 2;
}

int fail(const char *what, const char *path)
{
    std::fprintf(stderr, "kestrup-sign: %s %s\n", what, path);
    return 1;
}

int keygen(const char *keyPath)
{
    const FileSignature::KeyPair keys = FileSignature::generate();
    if (keys.privateKey.isEmpty())
        return fail("could not make a key for", keyPath);
    // Created for its owner only and never over an existing key.
    UniqueFd fd(::open(keyPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.isOpen()) {
        std::fprintf(stderr, "kestrup-sign: cannot create %s: %s\n", keyPath, std::strerror(errno));
        return 1;
    }
    const QByteArray text = keys.privateKey.toBase64() + '\n';
    const bool written
        = ::write(fd.get(), text.constData(), std::size_t(text.size())) == text.size();
    if (!fd.close() || !written) {
        ::unlink(keyPath);
        return fail("could not write", keyPath);
    }
    std::printf("%s\n", keys.publicKey.toBase64().constData());
    return 0;
}

// The private key of a regular file that only its owner can reach, as ssh asks of its keys: one
// that others can read is no longer the maker's alone.
std::optional<QByteArray> readPrivateKey(const char *keyPath)
{
    struct stat status = {};
    std::optional<UniqueFd> descriptor
        = RegularFile::openForReading(keyPath, RegularFile::Links::Followed, &status);
    if (!descriptor) {
        if (errno == EISDIR || errno == EBADFD)
            fail("the private key is not a regular file:", keyPath);
        else
            std::fprintf(stderr, "kestrup-sign: cannot read the private key %s: %s\n", keyPath,
                std::strerror(errno));
        return std::nullopt;
    }
    if ((status.st_mode & 077) != 0) {
        std::fprintf(stderr,
            "kestrup-sign: the private key %s can be reached by others (mode %04o); make it the "
            "owner's alone: chmod 600 %s\n",
            keyPath, unsigned(status.st_mode & 07777), keyPath);
        return std::nullopt;
    }
    QFile keyFile;
    RegularFile::adopt(keyFile, std::move(*descriptor), QIODevice::ReadOnly);
    const auto privateKey = FileSignature::decode(keyFile.read(4096), 32);
    if (!privateKey)
        fail("no private key in", keyPath);
    return privateKey;
}

// The bytes of a regular file of at most limit bytes.
std::optional<QByteArray> readSmallFile(const char *path, qint64 limit)
{
    struct stat status = {};
    std::optional<UniqueFd> descriptor
        = RegularFile::openForReading(path, RegularFile::Links::Followed, &status);
    QFile file;
    if (!descriptor || status.st_size > limit
        || !RegularFile::adopt(file, std::move(*descriptor), QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kestrup-sign: %s is not a regular file of at most %lld bytes\n", path,
            static_cast<long long>(limit));
        return std::nullopt;
    }
    return file.readAll();
}

int release(const char *keyPath, const char *version, const char *configPath, const char *filePath)
{
    const auto privateKey = readPrivateKey(keyPath);
    if (!privateKey)
        return 1;
    ReleaseSignature::Release release;
    release.version = QString::fromLocal8Bit(version);
    if (!ReleaseSignature::isVersion(release.version)) {
        std::fprintf(stderr, "kestrup-sign: '%s' is not a version such as 1.1\n", version);
        return 1;
    }
    const auto config = readSmallFile(configPath, ReleaseSignature::maximumConfigSize);
    if (!config)
        return 1;
    // kestrup would refuse it: the name and its work files must fit the file system.
    const std::optional<QString> name = UpdateConfig::parse(*config).fileName;
    if (name && !fitsWithWorkFiles(*name)) {
        std::fprintf(stderr,
            "kestrup-sign: the file name in %s is %lld bytes long; kestrup saves names of at most "
            "%lld bytes, as it adds its work files' endings\n",
            configPath, static_cast<long long>(QFile::encodeName(*name).size()),
            static_cast<long long>(longestFileName));
        return 1;
    }
    const QString file = QString::fromLocal8Bit(filePath);
    const auto digest = FileSignature::sha256(file);
    if (!digest)
        return fail("cannot read a regular file at", filePath);
    release.size = QFileInfo(file).size();
    release.sha256 = *digest;
    const QByteArray signature = ReleaseSignature::make(*config, release, *privateKey);
    if (signature.isEmpty())
        return fail("could not sign with", keyPath);

    // Written whole or not at all, beside the configuration it belongs to.
    const QString signaturePath = QString::fromLocal8Bit(configPath) + QStringLiteral(".sig");
    QSaveFile out(signaturePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size()
        || !out.commit())
        return fail("cannot write", qPrintable(signaturePath));
    std::printf("kestrup-sign: signed version %s, %s (%lld bytes), in %s\n", version, filePath,
        static_cast<long long>(release.size), qPrintable(signaturePath));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "keygen") == 0)
        return keygen(argv[2]);
    if (argc == 6 && std::strcmp(argv[1], "release") == 0)
        return release(argv[2], argv[3], argv[4], argv[5]);
    return usage();
}
