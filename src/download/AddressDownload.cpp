/*
 * Runs one download at a time through a BodyTransfer that is held only while the download is busy.
 * start() checks the target and launches the transfer; onTransferFinished() lets go of it, gives
 * the body its final name and emits finished(). downloadAndWait() wraps the same path in a local
 * event loop.
 */
#include "download/AddressDownload.h"

#include "download/BodyTransfer.h"
#include "shared/NumberedName.h"

#include <QEventLoop>
#include <QFileInfo>

#include <optional>

AddressDownload::AddressDownload(const TransferLimits &limits, QObject *parent)
    : QObject(parent), m_limits(limits)
{ }

// the transfer goes with it unheard
AddressDownload::~AddressDownload() = default;

bool AddressDownload::start(const QString &address, const QString &target)
{
    if (isBusy())
        return false;
    const QFileInfo targetInfo(target);
    const QString fileName = targetInfo.fileName();
    if (fileName.isEmpty() || targetInfo.isDir())
        return false;
    const QString folder = targetInfo.path();
    // fails before the transfer rather than after it
    if (!QFileInfo(folder).isDir())
        return false;

    auto transfer = std::make_unique<BodyTransfer>(m_limits);
    connect(transfer.get(), &BodyTransfer::progressed, this, &AddressDownload::reportProgress);
    connect(transfer.get(), &BodyTransfer::finished, this, &AddressDownload::onTransferFinished);
    // The transfer becomes a member only once it runs, so a refused start leaves isBusy() false
    // and the previous state as it was.
    if (!transfer->start(address, folder))
        return false;
    const NameParts parts = splitExtension(fileName);
    m_name = parts.name;
    m_extension = parts.extension;
    m_transfer = std::move(transfer);
    m_clock.start();
    emit started();
    return true;
}

bool AddressDownload::downloadAndWait(const QString &address, const QString &target)
{
    std::optional<bool> outcome;
    QEventLoop loop;
    // Connected before start(), because a slot on started() may abort and so bring finished()
    // before start() returns.
    const QMetaObject::Connection heard
        = connect(this, &AddressDownload::finished, &loop, [&](bool ok) {
              outcome = ok;
              loop.quit();
          });
    if (!start(address, target)) {
        disconnect(heard);
        return false;
    }
    // With the outcome already known, the loop would wait for a quit() that has passed.
    if (!outcome)
        loop.exec();
    disconnect(heard);
    // the loop also ends when the program quits
    abort();
    return outcome.value_or(false);
}

void AddressDownload::abort()
{
    if (m_transfer)
        m_transfer->abort();
}

void AddressDownload::onTransferFinished(bool received)
{
    // the transfer is still in its own signal
    BodyTransfer *transfer = m_transfer.release();
    // Releasing it made isBusy() false, so a slot on finished() can start the next download. The
    // parent makes sure it is deleted with this object even if no event loop gets to the deferred
    // deletion.
    transfer->setParent(this);
    transfer->deleteLater();
    emit stopped();
    const std::optional<QString> path
        = received ? transfer->placeUnderFreeName(m_name, m_extension) : std::nullopt;
    if (path)
        m_savedPath = *path;
    emit finished(path.has_value(), path.value_or(QString()));
}

void AddressDownload::reportProgress(qint64 received, qint64 total)
{
    // At least 1 ms, to avoid dividing by zero. 3,072,000 bytes in 1500 ms give 2000.
    const qint64 elapsed = std::max<qint64>(m_clock.elapsed(), 1);
    emit progress(received, total, received * 1000 / elapsed / 1024);
}
