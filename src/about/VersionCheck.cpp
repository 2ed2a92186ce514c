#include "VersionCheck.h"

#include "MakerSite.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

VersionCheck::VersionCheck(const QUrl &url, QObject *parent)
    : QObject(parent), m_url(url), m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(defaultTimeout);
    // A transfer time-out alone would let a server that trickles bytes hold the fetch forever.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

void VersionCheck::setTimeout(std::chrono::milliseconds timeout)
{
    m_deadline.setInterval(timeout);
}

void VersionCheck::start()
{
    if (m_reply)
        return;
    m_reply = m_network->get(QNetworkRequest(m_url));
    connect(m_reply, &QNetworkReply::finished, this, &VersionCheck::onReplyFinished);
    m_deadline.start();
}

bool VersionCheck::isLatest(const QString &announced, const QString &own)
{
    return announced == own;
}

QUrl VersionCheck::siteUrl()
{
    return MakerSite::url(QStringLiteral("/version/download/new.txt"));
}

void VersionCheck::onReplyFinished()
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        emit failed();
        return;
    }
    // The body is compared whole, so a byte-order mark must stay in the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    emit fetched(decoder.decode(reply->readAll()));
}
