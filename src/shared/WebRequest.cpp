/*
 * Builds requests with the shared settings in make() and starts them in get().
 */
#include "shared/WebRequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace WebRequest {

QNetworkRequest make(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(int(silenceTimeout.count()));
    return request;
}

QNetworkReply *get(QNetworkAccessManager &network, const QNetworkRequest &request)
{
    QNetworkReply *reply = network.get(request);
    // The limit belongs to the reply, not the request. The caller has to read as data arrives:
    // once the buffer is full, Qt takes in no more.
    reply->setReadBufferSize(readBufferSize);
    return reply;
}

} // namespace WebRequest
