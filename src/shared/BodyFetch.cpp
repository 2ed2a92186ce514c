#include "shared/BodyFetch.h"

#include "shared/LogCategories.h"
#include "shared/ServerText.h"
#include "shared/WebRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// Short enough for a small window (Qt's own text repeats the whole address), and with the
// server's words only quoted.
QString reasonOf(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        return BodyFetch::tr("the server answered %1 %2")
            .arg(status.toInt())
            .arg(ServerText::quoted(
                reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
    // nothing here aborts a reply but the network layer's time-out for a silent server
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return BodyFetch::tr("the server sent nothing for %1 s")
            .arg(std::chrono::duration<double>(WebRequest::silenceTimeout).count());
    return BodyFetch::tr("the connection failed: %1").arg(ServerText::quoted(reply.errorString()));
}

} // namespace

BodyFetch::BodyFetch(const QUrl &url, QObject *parent)
    : QObject(parent), m_url(url), m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(defaultTimeout);
    // A transfer time-out alone would let a server that trickles bytes hold the fetch forever.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        abandon(tr("no whole answer within %1 s")
                    .arg(std::chrono::duration<double>(m_deadline.intervalAsDuration()).count()));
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
    m_abandoned.clear();
    m_reply = WebRequest::get(*m_network, WebRequest::make(m_url));
    connect(m_reply, &QNetworkReply::finished, this, &BodyFetch::onReplyFinished);
    // An announced length or the bytes so far, whichever first shows a body too large.
    const auto checkSize = [this] {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_reply->bytesAvailable() > m_maximumSize
            || (announced.isValid() && announced.toLongLong() > m_maximumSize))
            abandon(tr("the answer is larger than %1 bytes").arg(m_maximumSize));
    };
    connect(m_reply, &QNetworkReply::metaDataChanged, this, checkSize);
    connect(m_reply, &QNetworkReply::readyRead, this, checkSize);
    m_deadline.start();
}

void BodyFetch::onReplyFinished()
{
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (!m_abandoned.isEmpty() || reply->error() != QNetworkReply::NoError) {
        const QString reason = m_abandoned.isEmpty() ? reasonOf(*reply) : m_abandoned;
        qCWarning(lcUpdate).noquote() << "could not fetch" << m_url.toString() << "-" << reason;
        emit failed(reason);
        return;
    }
    emit fetched(reply->readAll());
}

void BodyFetch::abandon(const QString &reason)
{
    if (!m_reply || !m_abandoned.isEmpty())
        return;
    m_abandoned = reason;
    m_reply->abort();
}
