#pragma once

#include "download/TransferLimits.h"

#include <QElapsedTimer>
#include <QObject>

class BodyTransfer;

// Fetches one web address into one local file, holding its caller until the transfer has ended
// while the window system's events keep flowing, so that a button can abort it. One transfer at a
// time; one instance serves any number of them one after another.
//
// The body goes into a file without a name in the target folder first, within the limits: a
// failed, refused, cut off, too slow or aborted transfer, or an answer with an HTTP error status,
// leaves nothing in the target folder, and a complete one is placed without replacing any file
// there.
class CFileDownload final : public QObject
{
    Q_OBJECT

public:
    explicit CFileDownload(const TransferLimits &limits = {}, QObject *parent = nullptr);
    ~CFileDownload() override;

    // Fetches sSrc into the file sDest, or where that name is taken into the first free
    // sDest(1), sDest(2) and so on. False for any failure, for an abort, and at once while
    // another transfer runs.
    bool StartDownloading(const QString &sSrc, const QString &sDest);

    // Ends the running transfer as a failure; nothing when none runs.
    void AbortDownloading();

    bool fBusy() const { return m_transfer != nullptr; }

    // Where the last successful transfer was written.
    QString savedPath() const { return m_savedPath; }

signals:
    void started();
    void stopped();
    // Bytes received so far, the expected total (-1 when the server did not say) and the
    // average speed since the start in kilobytes per second.
    void OnProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond);

private:
    void reportProgress(qint64 received, qint64 total);

    TransferLimits m_limits;
    BodyTransfer *m_transfer = nullptr;
    QElapsedTimer m_clock;
    QString m_savedPath;
};
