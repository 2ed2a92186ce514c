#include "BodyFetch.h"

#include "LogCategories.h"
#include "WebRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

BodyFetch::BodyFetch(const QUrl &url, QObject *parent)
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

void BodyFetch::setTimeout(std::chrono::milliseconds timeout)
{
    m_deadline.setInterval(timeout);
}

void BodyFetch::start()
{
    if (m_reply)
        return;
    m_reply = WebRequest::get(*m_network, WebRequest::make(m_url));
    connect(m_reply, &QNetworkReply::finished, this, &BodyFetch::onReplyFinished);
    m_deadline.start();
}

void BodyFetch::onReplyFinished()
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcUpdate).noquote()
            << "could not fetch" << m_url.toString() << "-" << reply->errorString();
        emit failed();
        return;
    }
    emit fetched(reply->readAll());
}
