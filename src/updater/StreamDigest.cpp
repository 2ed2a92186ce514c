/*
 * Hashes a download's bytes with OpenSSL on a separate thread while the owner goes on receiving.
 * StreamDigest queues restart(), add() and finish() as calls to a Hasher living on that thread, so
 * they run in the order they were made, and the result comes back as a signal. Both sides share
 * one Shared block: a generation number, raised by restart() and cancel(), makes queued work of
 * older digests void, and a count of unhashed bytes lets add() hold its caller back.
 */
#include "updater/StreamDigest.h"

#include "shared/UniqueFd.h"

#include <openssl/evp.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace {

// How far the hash may fall behind before add() waits, and how far it then catches up.
constexpr qint64 mostPending = qint64(32) << 20;
constexpr qint64 resumeBelow = qint64(8) << 20;

} // namespace

struct EvpContextFree
{
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

struct StreamDigest::Shared
{
    std::mutex mutex;
    std::condition_variable drained;
    // Bytes queued and not yet handled by the hasher; guarded by mutex.
    qint64 pending = 0;
    // Work of an older digest is skipped.
    std::atomic<quint64> generation = 0;
};

// Lives on the digest's thread; every call arrives there in order.
class StreamDigest::Hasher final : public QObject
{
    Q_OBJECT

public:
    explicit Hasher(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) { }

    void restart(quint64 generation, const std::shared_ptr<UniqueFd> &file, qint64 prefixBytes)
    {
        // OpenSSL, for its use of the processor's SHA instructions: several times Qt's own hash
        m_context.reset(EVP_MD_CTX_new());
        m_readable = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 offset = 0; m_readable && offset < prefixBytes;) {
            // Checked for each block, so a cancel ends even a long prefix after at most one more
            // MiB.
            if (m_shared->generation != generation)
                return;
            // The duplicated descriptor shares its file position with the caller's; pread leaves
            // that position alone, so the download can go on writing.
            const ssize_t read = ::pread(file->get(), block.data(),
                std::size_t(std::min<qint64>(block.size(), prefixBytes - offset)), offset);
            // A file shorter than prefixBytes reads 0 here, which spoils the digest and ends the
            // loop just as a read error does.
            m_readable = read > 0
                && EVP_DigestUpdate(m_context.get(), block.constData(), std::size_t(read)) == 1;
            offset += read;
        }
    }

    void add(quint64 generation, const QByteArray &chunk)
    {
        if (m_shared->generation == generation && m_readable)
            m_readable
                = EVP_DigestUpdate(m_context.get(), chunk.constData(), std::size_t(chunk.size()))
                == 1;
        // Subtracted for stale chunks too: StreamDigest::add() counted them, and a waiting caller
        // might otherwise never wake.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->pending -= chunk.size();
        if (m_shared->pending < resumeBelow)
            m_shared->drained.notify_all();
    }

    void finish(quint64 generation)
    {
        if (m_shared->generation != generation)
            return;
        QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
        unsigned int size = 0;
        // After a failure size is 0, so the receiver gets an empty digest.
        if (!m_readable
            || EVP_DigestFinal_ex(
                   m_context.get(), reinterpret_cast<unsigned char *>(digest.data()), &size)
                != 1)
            size = 0;
        digest.resize(size);
        emit digested(generation, digest);
    }

signals:
    void digested(quint64 generation, const QByteArray &sha256);

private:
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<EVP_MD_CTX, EvpContextFree> m_context;
    bool m_readable = false;
};

StreamDigest::StreamDigest(QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_hasher(new Hasher(m_shared))
{
    // moveToThread() needs an object without a parent, so the thread's finished signal deletes the
    // hasher instead.
    m_hasher->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_hasher, &QObject::deleteLater);
    connect(
        m_hasher, &Hasher::digested, this, [this](quint64 generation, const QByteArray &sha256) {
            // A result may already be queued to this thread when restart() or cancel() comes; it
            // is dropped here.
            if (generation == m_shared->generation)
                emit digested(sha256);
        });
    m_thread.setObjectName(QStringLiteral("download digest"));
    m_thread.start();
}

StreamDigest::~StreamDigest()
{
    // Cancelled first, since a long prefix still being read would hold up wait().
    cancel();
    m_thread.quit();
    m_thread.wait();
}

void StreamDigest::restart(int descriptor, qint64 prefixBytes)
{
    const quint64 generation = ++m_shared->generation;
    auto file = std::make_shared<UniqueFd>(::dup(descriptor));
    QMetaObject::invokeMethod(
        m_hasher,
        [hasher = m_hasher, generation, file, prefixBytes] {
            hasher->restart(generation, file, prefixBytes);
        },
        Qt::QueuedConnection);
}

void StreamDigest::add(const QByteArray &chunk)
{
    {
        std::unique_lock lock(m_shared->mutex);
        // only when the hash falls far behind, and only until it has caught up some
        if (m_shared->pending > mostPending)
            m_shared->drained.wait(lock, [this] { return m_shared->pending < resumeBelow; });
        // Counted before the call is queued, so the hasher's subtraction cannot come first.
        m_shared->pending += chunk.size();
    }
    const quint64 generation = m_shared->generation;
    QMetaObject::invokeMethod(
        m_hasher, [hasher = m_hasher, generation, chunk] { hasher->add(generation, chunk); },
        Qt::QueuedConnection);
}

void StreamDigest::finish()
{
    const quint64 generation = m_shared->generation;
    QMetaObject::invokeMethod(
        m_hasher, [hasher = m_hasher, generation] { hasher->finish(generation); },
        Qt::QueuedConnection);
}

void StreamDigest::cancel()
{
    ++m_shared->generation;
}

#include "StreamDigest.moc"
