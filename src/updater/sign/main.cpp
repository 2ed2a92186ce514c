// kestrup-sign: the maker's tool for signing updates.
//
//   kestrup-sign keygen PRIVATE-KEY-FILE   writes a new private key, readable by its owner only,
//                                          and prints the public key (base64)
//   kestrup-sign sign PRIVATE-KEY-FILE FILE
//                                          prints the file's signature (base64)
//
// The public key goes into the build of kestrup (KESTRUP_PUBLIC_KEY), the signature into the
// sixth field of the configuration file. The private key is never printed.

#include "FileSignature.h"

#include <QByteArray>
#include <QFile>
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
               "       kestrup-sign sign PRIVATE-KEY-FILE FILE\n",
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
    const int fd = ::open(keyPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "kestrup-sign: cannot create %s: %s\n", keyPath, std::strerror(errno));
        return 1;
    }
    const QByteArray text = keys.privateKey.toBase64() + '\n';
    const bool written = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
    if (::close(fd) != 0 || !written) {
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
    const int descriptor = ::open(keyPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        std::fprintf(stderr, "kestrup-sign: cannot read the private key %s: %s\n", keyPath,
            std::strerror(errno));
        return std::nullopt;
    }
    QFile keyFile;
    struct stat status = {};
    const bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || (status.st_mode & 077) != 0) {
        ::close(descriptor);
        if (regular)
            std::fprintf(stderr,
                "kestrup-sign: the private key %s can be reached by others (mode %04o); make it "
                "the owner's alone: chmod 600 %s\n",
                keyPath, unsigned(status.st_mode & 07777), keyPath);
        else
            fail("the private key is not a regular file:", keyPath);
        return std::nullopt;
    }
    keyFile.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const auto privateKey = FileSignature::decode(keyFile.read(4096), 32);
    if (!privateKey)
        fail("no private key in", keyPath);
    return privateKey;
}

int sign(const char *keyPath, const char *filePath)
{
    const auto privateKey = readPrivateKey(keyPath);
    if (!privateKey)
        return 1;
    const auto signature = FileSignature::sign(QString::fromLocal8Bit(filePath), *privateKey);
    if (!signature)
        return fail("cannot read a regular file at", filePath);
    std::printf("%s\n", signature->toBase64().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "keygen") == 0)
        return keygen(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "sign") == 0)
        return sign(argv[2], argv[3]);
    return usage();
}
