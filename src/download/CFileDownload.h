#pragma once

#include "WebRequest.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <optional>

class QFile;
class QNetworkAccessManager;

// Fetches one web address into one local file, holding its caller until the transfer has ended
// while the window system's events keep flowing, so that a button can abort it. One transfer at a
// time; one instance serves any number of them one after another.
//
// The body goes into a temporary file first: a failed, refused or aborted transfer, or an answer
// with an HTTP error status, leaves nothing in the target folder, and a complete one is placed
// without replacing any file there.
class CFileDownload final : public QObject
{
    Q_OBJECT

public:
    // Puts the complete body, held in received, into the target folder; the path it wrote, or
    // nothing when that failed.
    using Placement = std::function<std::optional<QString>(QFile &received)>;

    explicit CFileDownload(std::chrono::milliseconds silenceTimeout = WebRequest::silenceTimeout,
        QObject *parent = nullptr);
    ~CFileDownload() override;

    // Fetches sSrc into the file sDest, or where that name is taken into the first free
    // sDest(1), sDest(2) and so on. False for any failure, for an abort, and at once while
    // another transfer runs.
    bool StartDownloading(const QString &sSrc, const QString &sDest);

    // The same into folder, the body placed there by place.
    bool StartDownloading(const QString &sSrc, const QString &folder, const Placement &place);

    // Ends the running transfer as a failure; nothing when none runs.
    void AbortDownloading();

    bool fBusy() const { return m_reply != nullptr; }

    // Copies the received body to folder/name + extension, or where that name is taken to the
    // first free name(1) + extension, name(2) + extension and so on.
    static std::optional<QString> placeUnderFreeName(
        QFile &received, const QString &folder, const QString &name, const QString &extension);

    // Where the last successful transfer was written.
    QString savedPath() const { return m_savedPath; }

signals:
    void started();
    void stopped();
    // Bytes received so far, the expected total (-1 when the server did not say) and the
    // average speed since the start in kilobytes per second.
    void OnProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond);

private:
    bool transfer(const QString &sSrc, QFile &received);
    void reportProgress(qint64 received, qint64 total);

    std::chrono::milliseconds m_silenceTimeout;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QElapsedTimer m_clock;
    QString m_savedPath;
};
