/*
 * Downloads one address while a nested event loop holds the caller. The transfer lives on the
 * stack of StartDownloading(), and m_transfer points to it only for that time, which is how
 * fBusy() and AbortDownloading() know of it from slots run by the loop. The body gets its name
 * after the loop, and only if it arrived whole.
 */
#include "download/CFileDownload.h"

#include "download/BodyTransfer.h"
#include "shared/NumberedName.h"

#include <QEventLoop>
#include <QFileInfo>

#include <optional>

CFileDownload::CFileDownload(const TransferLimits &limits, QObject *parent)
    : QObject(parent), m_limits(limits)
{ }

CFileDownload::~CFileDownload()
{
    AbortDownloading();
}

bool CFileDownload::StartDownloading(const QString &sSrc, const QString &sDest)
{
    if (fBusy())
        return false;
    const QFileInfo target(sDest);
    const QString fileName = target.fileName();
    if (fileName.isEmpty() || target.isDir())
        return false;
    const QString folder = target.path();
    // fails before the transfer rather than after it
    if (!QFileInfo(folder).isDir())
        return false;

    BodyTransfer transfer(m_limits);
    std::optional<bool> received;
    QEventLoop loop;
    connect(&transfer, &BodyTransfer::progressed, this, &CFileDownload::reportProgress);
    connect(&transfer, &BodyTransfer::finished, &loop, [&](bool whole) {
        received = whole;
        loop.quit();
    });
    if (!transfer.start(sSrc, folder))
        return false;
    m_transfer = &transfer;
    m_clock.start();
    emit started();
    // A slot on started() may already have aborted the transfer; the loop would then never be told
    // to quit.
    if (!received)
        loop.exec();
    // the loop also ends when the program quits
    transfer.abort();
    // Cleared before stopped(), so that its slots find fBusy() false.
    m_transfer = nullptr;
    emit stopped();
    // The unnamed file goes with the transfer on return, so a failure leaves nothing behind.
    if (!received.value_or(false))
        return false;

    const NameParts parts = splitExtension(fileName);
    const std::optional<QString> path = transfer.placeUnderFreeName(parts.name, parts.extension);
    if (!path)
        return false;
    m_savedPath = *path;
    return true;
}

void CFileDownload::AbortDownloading()
{
    if (m_transfer)
        m_transfer->abort();
}

void CFileDownload::reportProgress(qint64 received, qint64 total)
{
    // At least 1 ms, to avoid dividing by zero. 1,048,576 bytes in 2000 ms give 512.
    const qint64 elapsed = std::max<qint64>(m_clock.elapsed(), 1);
    emit OnProgress(received, total, received * 1000 / elapsed / 1024);
}
