#pragma once

#include "download/TransferLimits.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

class BodyTransfer;

// Fetches one web address into one local file without blocking its caller: start() asks,
// finished() tells how it ended. One transfer at a time; one instance serves any number of them
// one after another.
//
// The body goes into a file without a name in the target folder first, within the limits: a
// failed, refused, cut off, too slow or aborted transfer, or an answer with an HTTP error status,
// leaves nothing in the target folder, and a complete one is placed without replacing any file
// there.
class AddressDownload final : public QObject
{
    Q_OBJECT

public:
    explicit AddressDownload(const TransferLimits &limits = {}, QObject *parent = nullptr);
    ~AddressDownload() override;

    // Asks for address, to be written into the file target, or where that name is taken into the
    // first free target(1), target(2) and so on. False, with no signal to follow, while another
    // transfer runs or when address is no web address or target no file in an existing folder;
    // finished() follows once otherwise.
    bool start(const QString &address, const QString &target);

    // start() that holds its caller, while the window system's events keep flowing, until the
    // transfer has ended; whether the file was written. For the download window's button, which
    // leaves the outcome in the floating window's hidden label before it returns.
    bool downloadAndWait(const QString &address, const QString &target);

    // Ends the running transfer as a failure, finished() included; nothing when none runs.
    void abort();

    bool isBusy() const { return m_transfer != nullptr; }

    // Where the last successful transfer was written.
    QString savedPath() const { return m_savedPath; }

signals:
    void started();
    void stopped();
    // Bytes received so far, the expected total (-1 when the server did not say) and the
    // average speed since the start in kilobytes per second.
    void progress(qint64 received, qint64 total, qint64 kilobytesPerSecond);
    // The transfer ended: ok with the path the file was written to, or failed or aborted with an
    // empty path and nothing written.
    void finished(bool ok, const QString &path);

private:
    void reportProgress(qint64 received, qint64 total);
    void onTransferFinished(bool received);

    TransferLimits m_limits;
    std::unique_ptr<BodyTransfer> m_transfer;
    QString m_name;
    QString m_extension;
    QElapsedTimer m_clock;
    QString m_savedPath;
};
