#include "CFileDownload.h"

#include "FreeNameFile.h"
#include "WebAddress.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>

namespace {

bool succeeded(const QNetworkReply &reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

} // namespace

CFileDownload::CFileDownload(std::chrono::milliseconds silenceTimeout, QObject *parent)
    : QObject(parent), m_silenceTimeout(silenceTimeout), m_network(new QNetworkAccessManager(this))
{ }

CFileDownload::~CFileDownload()
{
    AbortDownloading();
}

bool CFileDownload::StartDownloading(const QString &sSrc, const QString &sDest)
{
    if (fBusy())
        return false;
    const QFileInfo target(sDest);
    const QString fileName = target.fileName();
    if (fileName.isEmpty() || target.isDir())
        return false;
    // the number of a taken name goes before the last extension
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString name = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    const QString folder = target.path();
    return StartDownloading(sSrc, folder,
        [&](QFile &received) { return placeUnderFreeName(received, folder, name, extension); });
}

bool CFileDownload::StartDownloading(
    const QString &sSrc, const QString &folder, const Placement &place)
{
    if (fBusy())
        return false;
    // fails before the transfer rather than after it
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile received;
    if (!received.open() || !transfer(sSrc, received))
        return false;
    const std::optional<QString> path = place(received);
    if (!path)
        return false;
    m_savedPath = *path;
    return true;
}

void CFileDownload::AbortDownloading()
{
    if (m_reply)
        m_reply->abort();
}

std::optional<QString> CFileDownload::placeUnderFreeName(
    QFile &received, const QString &folder, const QString &name, const QString &extension)
{
    return FreeNameFile::write(folder, name, extension, [&received](QFileDevice &file) {
        if (!received.seek(0))
            return false;
        while (!received.atEnd()) {
            const QByteArray chunk = received.read(WebRequest::readBufferSize);
            if (chunk.isEmpty() || file.write(chunk) != chunk.size())
                return false;
        }
        return true;
    });
}

bool CFileDownload::transfer(const QString &sSrc, QFile &received)
{
    const QUrl url(sSrc.trimmed());
    if (!isWebAddress(url))
        return false;
    QNetworkRequest request = WebRequest::make(url);
    request.setTransferTimeout(int(m_silenceTimeout.count()));
    QNetworkReply *reply = WebRequest::get(*m_network, request);
    m_reply = reply;

    bool writeFailed = false;
    const auto keep = [&] {
        // an error page is not worth writing; it is thrown away with the rest
        const QByteArray data = reply->readAll();
        if (!writeFailed && received.write(data) != data.size()) {
            writeFailed = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, this, keep);
    connect(reply, &QNetworkReply::downloadProgress, this, &CFileDownload::reportProgress);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    m_clock.start();
    emit started();
    if (!reply->isFinished())
        loop.exec();
    // the loop also ends when the program quits
    if (!reply->isFinished())
        reply->abort();
    if (reply->error() == QNetworkReply::NoError)
        keep();
    const bool ok = !writeFailed && succeeded(*reply) && received.flush();

    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    m_reply = nullptr;
    emit stopped();
    return ok;
}

void CFileDownload::reportProgress(qint64 received, qint64 total)
{
    const qint64 elapsed = std::max<qint64>(m_clock.elapsed(), 1);
    emit OnProgress(received, total, received * 1000 / elapsed / 1024);
}
