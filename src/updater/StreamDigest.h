#pragma once

#include <QByteArray>
#include <QObject>
#include <QThread>

#include <memory>

// The SHA-256 digest of a download, taken on a thread of its own while the bytes arrive, so that
// neither the window's thread nor a second pass over a large file at the end pays for it. A
// resume first hashes the part already on disk, on that thread too. Chunks wait for the thread
// in order; when it falls more than a few MiB behind, add() waits for it, so that memory stays
// small even if the disk delivers faster than the hash.
class StreamDigest final : public QObject
{
    Q_OBJECT

public:
    explicit StreamDigest(QObject *parent = nullptr);
    // Drops what is under way; no signal follows.
    ~StreamDigest() override;

    // Starts a new digest whose first prefixBytes are read from the open file descriptor (which
    // is duplicated, so the caller may close its own); anything under way is dropped.
    void restart(int descriptor, qint64 prefixBytes);
    void add(const QByteArray &chunk);
    // digested() follows, once everything added so far is hashed.
    void finish();
    // Drops what is under way; no signal follows.
    void cancel();

signals:
    // The raw 32 bytes; empty when the part on disk could not be read.
    void digested(const QByteArray &sha256);

private:
    struct Shared;
    class Hasher;

    std::shared_ptr<Shared> m_shared;
    QThread m_thread;
    Hasher *m_hasher;
};
