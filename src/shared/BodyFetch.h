#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <limits>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one small file of the maker's web site whole, without blocking the caller: the
// version file of the about window and the updater's configuration file.
class BodyFetch final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(10);

    explicit BodyFetch(const QUrl &url, QObject *parent = nullptr);

    // The whole fetch, from connecting to the last byte, must end within this time.
    void setTimeout(std::chrono::milliseconds timeout);
    // A body larger than this fails as soon as that shows, without waiting for the rest.
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }

    // Does nothing while a fetch is running; fetched() or failed() follows once per fetch.
    void start();

signals:
    // The reply's whole body, as it came.
    void fetched(const QByteArray &body);
    // An HTTP error, no server, a broken connection, the time-out or a body too large, with a
    // short text that says which.
    void failed(const QString &reason);

private:
    void onReplyFinished();
    void abandon(const QString &reason);

    QUrl m_url;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    qint64 m_maximumSize = std::numeric_limits<qint64>::max();
    // Why the fetch was abandoned, when it was.
    QString m_abandoned;
};
