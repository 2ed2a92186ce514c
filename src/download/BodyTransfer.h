#pragma once

#include "download/TransferLimits.h"
#include "shared/FreeNameFile.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QFile;
class QNetworkAccessManager;

// Receives the body of one web address into a file without a name in the target folder,
// without blocking the caller, within the limits: the file never grows beyond the size cap or
// into the free-space margin, and a transfer that is cut off, too slow, refused or aborted ends
// as a failure and takes its file with it, as does one that takes longer than the time bound. One
// transfer per instance.
class BodyTransfer final : public QObject
{
    Q_OBJECT

public:
    explicit BodyTransfer(const TransferLimits &limits, QObject *parent = nullptr);
    ~BodyTransfer() override;

    // Asks for address; false, with nothing asked and no signal to follow, when address is no web
    // address or no file can be made in folder. finished() follows once otherwise.
    bool start(const QString &address, const QString &folder);

    // Ends the running transfer as a failure; nothing when none runs.
    void abort();

    bool isRunning() const { return m_reply != nullptr; }

    // Why the transfer failed, after finished(false), in a few words for the log.
    QString failure() const { return m_failure; }

    // The whole body, after finished(true).
    QFile &body();

    // Gives the body, without copying it, the name name + extension in the folder it was
    // received in, or where that name is taken the first free name(1) + extension,
    // name(2) + extension and so on; the path. Once, after finished(true).
    std::optional<QString> placeUnderFreeName(const QString &name, const QString &extension);

signals:
    // Bytes received so far and the expected total, -1 when the server did not say.
    void progressed(qint64 received, qint64 total);
    // The whole body arrived with a success status (true), or the transfer failed.
    void finished(bool received);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    // Ends the running transfer as a failure for that reason.
    void cut(const QString &reason);
    // Writes data after the body received so far; false, with nothing written, when it would
    // pass a limit or the write failed.
    bool keep(const QByteArray &data);
    bool hasRoomFor(qint64 bytes) const;

    TransferLimits m_limits;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<FreeNameFile::Staged> m_body;
    LowSpeedWatch m_speedCheck;
    QTimer m_deadline;
    qint64 m_received = 0;
    QString m_cutBecause;
    QString m_failure;
};
