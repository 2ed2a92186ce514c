#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches the maker's version file once per start() without blocking the caller, and tells
// whether the program's own version text is the one the site announces.
class VersionCheck final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(10);

    explicit VersionCheck(const QUrl &url, QObject *parent = nullptr);

    // The whole fetch, from connecting to the last byte, must end within this time.
    void setTimeout(std::chrono::milliseconds timeout);

    // Does nothing while a fetch is running; fetched() or failed() follows once per fetch.
    void start();

    // Up to date only when the texts are equal character for character: a line end, a
    // byte-order mark or a capital letter all mean that another version is available.
    static bool isLatest(const QString &announced, const QString &own);

    // The version file on the maker's web site.
    static QUrl siteUrl();

signals:
    // The reply's whole body, as text.
    void fetched(const QString &body);
    // An HTTP error, no server, a broken connection or the time-out.
    void failed();

private:
    void onReplyFinished();

    QUrl m_url;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
};
