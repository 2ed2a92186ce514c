#include "download/BodyTransfer.h"

#include "download/WebAddress.h"
#include "shared/FreeNameFile.h"
#include "shared/WebRequest.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <sys/statvfs.h>

namespace {

// Empty when the reply brought a whole body with a success status.
QString failureOf(const QNetworkReply &reply)
{
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300)
        return QStringLiteral("status %1").arg(status);
    return {};
}

} // namespace

BodyTransfer::BodyTransfer(const TransferLimits &limits, QObject *parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this))
{
    m_speedCheck.setRule({ m_limits.lowSpeedBytesPerSecond, m_limits.lowSpeedTime });
    connect(&m_speedCheck, &LowSpeedWatch::tooSlow, this, [this] { cut(m_speedCheck.reason()); });
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_limits.maxDuration);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        cut(QStringLiteral("not done after %1 s")
                .arg(std::chrono::duration<double>(m_limits.maxDuration).count()));
    });
}

BodyTransfer::~BodyTransfer()
{
    if (m_reply) {
        // whoever owns this transfer hears nothing more of it
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

bool BodyTransfer::start(const QString &address, const QString &folder)
{
    const QUrl url(address.trimmed());
    if (m_reply || m_body || !isWebAddress(url))
        return false;
    // Beside its final place, so that the free space measured is the space that it takes and
    // the whole body gets its name without a copy; without a name meanwhile, so that nothing is
    // left when the program ends during the transfer.
    auto body = std::make_unique<FreeNameFile::Staged>(folder);
    if (!body->isOpen())
        return false;
    m_body = std::move(body);
    m_reply = WebRequest::get(*m_network, WebRequest::make(url));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BodyTransfer::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &BodyTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &BodyTransfer::progressed);
    connect(m_reply, &QNetworkReply::finished, this, &BodyTransfer::onFinished);
    m_speedCheck.start();
    m_deadline.start();
    return true;
}

void BodyTransfer::abort()
{
    cut(QStringLiteral("aborted"));
}

void BodyTransfer::cut(const QString &reason)
{
    if (!m_reply)
        return;
    m_cutBecause = reason;
    // finishes the reply at once
    m_reply->abort();
}

QFile &BodyTransfer::body()
{
    return m_body->file();
}

std::optional<QString> BodyTransfer::placeUnderFreeName(
    const QString &name, const QString &extension)
{
    return m_body->place(name, extension);
}

void BodyTransfer::onMetaDataChanged()
{
    // a body announced too large is refused before any of it is written
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && !hasRoomFor(length.toLongLong()))
        cut(QStringLiteral("announced %1 bytes, past the size or free-space limit")
                .arg(length.toLongLong()));
}

void BodyTransfer::onReadyRead()
{
    if (!keep(m_reply->readAll()))
        cut(QStringLiteral("cut off at %1 bytes, past the size or free-space limit, or the disk "
                           "refused it")
                .arg(m_received));
}

void BodyTransfer::onFinished()
{
    m_speedCheck.stop();
    m_deadline.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    // an error page is not worth writing; it goes with the rest
    m_failure = m_cutBecause.isEmpty() ? failureOf(*reply) : m_cutBecause;
    if (m_failure.isEmpty() && !(keep(reply->readAll()) && body().flush()))
        m_failure = QStringLiteral("the body could not be written");
    emit finished(m_failure.isEmpty());
}

bool BodyTransfer::keep(const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    if (!hasRoomFor(data.size()) || body().write(data) != data.size())
        return false;
    m_received += data.size();
    m_speedCheck.setReceived(m_received);
    return true;
}

bool BodyTransfer::hasRoomFor(qint64 bytes) const
{
    if (bytes < 0 || bytes > m_limits.maxBytes - m_received)
        return false;
    struct statvfs fileSystem = {};
    if (::fstatvfs(m_body->file().handle(), &fileSystem) != 0)
        return false;
    const qint64 available = qint64(fileSystem.f_bavail) * qint64(fileSystem.f_frsize);
    // what was received already takes its space; the name costs none
    return available - bytes >= m_limits.freeSpaceMargin;
}
