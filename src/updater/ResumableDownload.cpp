#include "updater/ResumableDownload.h"

#include "shared/FreeNameFile.h"
#include "shared/NumberedName.h"
#include "shared/ServerText.h"
#include "shared/WebRequest.h"
#include "updater/ByteSize.h"
#include "updater/ResponseDecision.h"
#include "updater/WorkFile.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// An address is far shorter; a larger record is not one this control wrote.
constexpr qint64 recordLimit = 64 * 1024;

} // namespace

ResumableDownload::ResumableDownload(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_silenceTimeout(WebRequest::silenceTimeout)
    , m_readBufferSize(WebRequest::readBufferSize)
{
    connect(&m_lowSpeed, &LowSpeedWatch::tooSlow, this, &ResumableDownload::tooSlow);
    connect(&m_streamDigest, &StreamDigest::digested, this, &ResumableDownload::onDigested);
}

ResumableDownload::~ResumableDownload()
{
    release();
    m_dataFile.close();
}

int ResumableDownload::code(State state)
{
    return qToUnderlying(state);
}

std::optional<ResumableDownload::State> ResumableDownload::stateForCode(int code)
{
    if (!QMetaEnum::fromType<State>().valueToKey(code))
        return std::nullopt;
    return State(code);
}

QString ResumableDownload::withHttpPrefix(const QString &address)
{
    const QString start = address.trimmed();
    if (start.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || start.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return address;
    return QStringLiteral("http://") + address;
}

void ResumableDownload::start()
{
    if (isRunning())
        return;
    m_phase = Phase::Requesting;
    m_receivedBytes = 0;
    m_finalPath.clear();
    m_failure.clear();
    m_digest.clear();
    emit stateChanged(State::SendingRequest);
    if (!isRunning())
        return;

    m_dataPath = m_fileName + QStringLiteral(".dl");
    m_recordPath = m_fileName + QStringLiteral(".dl.cfg");
    m_resumeOffset = 0;
    // Only a pair of the user's own regular files that this control wrote is resumed; anything
    // else in the way (a link, a pipe, a hard link to a file elsewhere, a file of another owner,
    // a record for another address) stays untouched beside fresh work files.
    const auto record
        = WorkFile::isOurs(m_dataPath) ? WorkFile::read(m_recordPath, recordLimit) : std::nullopt;
    if (record && QString::fromUtf8(*record).trimmed() == m_url.trimmed())
        m_resumeOffset = QFileInfo(m_dataPath).size();
    else if (WorkFile::isTaken(m_dataPath) || WorkFile::isTaken(m_recordPath))
        chooseWorkFiles();
    // More than the whole cannot be the start of it.
    if (m_expectedSize >= 0 && m_resumeOffset > m_expectedSize) {
        QFile::remove(m_recordPath);
        QFile::remove(m_dataPath);
        m_resumeOffset = 0;
    }
    sendRequest();
}

void ResumableDownload::sendRequest()
{
    m_phase = Phase::Requesting;
    const QUrl address(withHttpPrefix(m_url).trimmed(), QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        end(State::SendFailed, tr("%1 is not a web address.").arg(ServerText::quoted(m_url)));
        return;
    }
    QNetworkRequest request = WebRequest::make(address);
    request.setTransferTimeout(int(m_silenceTimeout.count()));
    request.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeOffset) + '-');
    m_reply = WebRequest::get(*m_network, request);
    m_reply->setReadBufferSize(m_readBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ResumableDownload::onResponseStart);
    connect(m_reply, &QNetworkReply::readyRead, this, &ResumableDownload::onResponseData);
    connect(m_reply, &QNetworkReply::finished, this, &ResumableDownload::onResponseFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ResumableDownload::onReplyError);
    // from the request on, so that a server that never answers is cut off as well
    m_lowSpeed.start();
}

void ResumableDownload::pause()
{
    if (isRunning())
        end(State::Paused);
}

void ResumableDownload::stop()
{
    if (isRunning())
        end(State::Stopped);
}

void ResumableDownload::chooseWorkFiles()
{
    for (int n = 1;; ++n) {
        const QString candidate = numberedName(m_fileName, n);
        const QString data = candidate + QStringLiteral(".dl");
        const QString record = candidate + QStringLiteral(".dl.cfg");
        if (!WorkFile::isTaken(data) && !WorkFile::isTaken(record)) {
            m_dataPath = data;
            m_recordPath = record;
            return;
        }
    }
}

bool ResumableDownload::isFollowedRedirect() const
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool redirect
        = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    // The network layer follows it; a finished reply is one that it did not follow.
    return redirect && m_reply->hasRawHeader("Location") && !m_reply->isFinished();
}

bool ResumableDownload::responseStarted()
{
    if (m_phase == Phase::Requesting)
        onResponseStart();
    // the reply is let go before Finishing
    return m_phase == Phase::Receiving && m_reply;
}

void ResumableDownload::onResponseStart()
{
    if (m_phase != Phase::Requesting || !m_reply
        || !m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
        || isFollowedRedirect())
        return;
    m_phase = Phase::Receiving;
    emit stateChanged(State::ReadingFileInfo);
    if (!isRunning())
        return;

    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_contentLength = length.isValid() ? length.toLongLong() : -1;
    using Action = ResponseDecision::Action;
    const ResponseDecision decision = ResponseDecision::decide({ .status = status,
        .range = ResponseDecision::ContentRange::parse(m_reply->rawHeader("Content-Range")),
        .contentLength = m_contentLength,
        .resumeOffset = m_resumeOffset,
        .expectedSize = m_expectedSize });
    switch (decision.action) {
    case Action::Append:
    case Action::StartOverFromZero:
        break;
    case Action::RequestAnew:
        requestAnew();
        return;
    case Action::EndNotFromStart:
        end(State::ConnectFailed, tr("The server did not answer with the file from its start."));
        return;
    case Action::RefuseSize:
        refuseSize(decision.announcedSize);
        return;
    case Action::AlreadyComplete:
        release();
        if (!openWorkFiles(false)) {
            end(State::SavePathError, tr("%1 cannot be read.").arg(m_dataPath));
            return;
        }
        finish();
        return;
    case Action::Fail:
        end(State::ConnectFailed,
            tr("The server answered %1 %2.")
                .arg(status)
                .arg(ServerText::quoted(
                    m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())));
        return;
    }
    m_resumeOffset = decision.offset;
    m_totalSize = decision.totalSize;

    if (!openWorkFiles(decision.action == Action::StartOverFromZero)) {
        end(State::SavePathError,
            tr("%1 cannot be written: %2.").arg(m_dataPath, qt_error_string(errno)));
        return;
    }
    m_startTime.start();
    emit stateChanged(State::ReceivingData);
}

bool ResumableDownload::openWorkFiles(bool restart)
{
    const bool existed = WorkFile::isTaken(m_dataPath);
    // Read and write keeps what the file holds: the bytes before the resume point. Unbuffered,
    // so that each chunk is on disk when its progress is reported, even if the process dies.
    if (!WorkFile::open(m_dataFile, m_dataPath, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    QFile record;
    const QByteArray address = m_url.toUtf8();
    // A record cut short would name another address, and the bytes behind it could not resume.
    const bool recorded = WorkFile::open(record, m_recordPath, QIODevice::WriteOnly)
        && record.write(address) == address.size() && record.flush();
    const int error = errno;
    record.close();
    if (!recorded || (restart && !m_dataFile.resize(0)) || !m_dataFile.seek(m_resumeOffset)) {
        m_dataFile.close();
        // an empty data file of our own making is no use to anyone
        if (!existed)
            QFile::remove(m_dataPath);
        errno = error;
        return false;
    }
    // the hash costs a pass over the part on disk, so only when there is a digest to check
    if (!m_expectedDigest.isEmpty())
        m_streamDigest.restart(m_dataFile.handle(), m_resumeOffset);
    m_reportedBytes = -1;
    return true;
}

void ResumableDownload::onResponseData()
{
    if (!isRunning() || !responseStarted() || !m_dataFile.isOpen())
        return;
    QByteArray chunk = m_reply->readAll();
    // Reading stops at the expected size, however much more the server sends.
    if (m_expectedSize >= 0)
        chunk.truncate(m_expectedSize - m_resumeOffset - m_receivedBytes);
    if (chunk.isEmpty())
        return;
    if (m_dataFile.write(chunk) != chunk.size()) {
        // A full disk: cut back to the bytes known to be whole, so that a resume asks for the
        // right tail, and end as a lost transfer that keeps its work files.
        const QString error = m_dataFile.errorString();
        m_dataFile.resize(m_resumeOffset + m_receivedBytes);
        end(State::Aborted, tr("%1 cannot be written: %2.").arg(m_dataPath, error));
        return;
    }
    if (!m_expectedDigest.isEmpty())
        m_streamDigest.add(chunk);
    m_receivedBytes += chunk.size();
    m_lowSpeed.setReceived(m_receivedBytes);

    const qint64 done = m_resumeOffset + m_receivedBytes;
    const bool last = done == m_expectedSize;
    reportProgress(last);
    if (isRunning() && m_reply && last) {
        release();
        finish();
    }
}

void ResumableDownload::reportProgress(bool last)
{
    const qint64 done = m_resumeOffset + m_receivedBytes;
    const bool first = m_reportedBytes < 0;
    if (done == m_reportedBytes || (!first && !last && m_progressClock.elapsed() < 100))
        return;
    m_reportedBytes = done;
    m_progressClock.start();
    const float percent = std::min(100.0f, float(double(done) / double(m_totalSize) * 100.0));
    const double elapsed = double(m_startTime.nsecsElapsed()) / 1e9;
    const double speed = elapsed > 0 ? double(m_receivedBytes) / elapsed : 0.0;
    emit progressChanged(
        FormatByteSize(m_totalSize), percent, FormatByteSize(qint64(speed)), FormatByteSize(done));
}

void ResumableDownload::onResponseFinished()
{
    if (!isRunning())
        return;
    if (!responseStarted()) {
        // A reply that ended without an HTTP status is a failed transfer.
        if (isRunning())
            end(State::Aborted, lostConnection());
        return;
    }
    onResponseData();
    if (!isRunning() || !m_reply)
        return;
    // A connection closed before the announced or expected length is a lost connection, not
    // the end.
    const qint64 wanted = m_contentLength >= 0 ? m_contentLength
        : m_expectedSize >= 0                  ? m_expectedSize - m_resumeOffset
                                               : -1;
    if (m_receivedBytes < wanted) {
        end(State::Aborted, tr("The connection ended before the whole file had come."));
        return;
    }
    reportProgress(true);
    release();
    finish();
}

void ResumableDownload::onReplyError()
{
    if (!isRunning())
        return;
    if (m_phase == Phase::Requesting)
        onResponseStart();
    if (isRunning() && m_reply)
        end(State::Aborted, lostConnection());
}

QString ResumableDownload::lostConnection() const
{
    if (!m_reply)
        return {};
    // A pause or a stop lets go of the reply before it is aborted: a cancelled reply that still
    // reports here was ended by the time-out for a silent server.
    if (m_reply->error() == QNetworkReply::OperationCanceledError)
        return tr("The server sent nothing for %1 s, so the download stopped; Update resumes it.")
            .arg(std::chrono::duration<double>(m_silenceTimeout).count());
    return tr("The connection failed: %1.").arg(ServerText::quoted(m_reply->errorString()));
}

void ResumableDownload::tooSlow()
{
    if (isRunning())
        end(State::Aborted,
            tr("The server sent %1, too slow to go on; Update resumes the download.")
                .arg(m_lowSpeed.reason()));
}

void ResumableDownload::refuseSize(qint64 announced)
{
    end(State::ConnectFailed,
        tr("The server announces %1 bytes, but the file has %2.")
            .arg(announced)
            .arg(m_expectedSize));
}

void ResumableDownload::requestAnew()
{
    // The bytes on disk are of another file: begin again from 0.
    release();
    QFile::remove(m_recordPath);
    QFile::remove(m_dataPath);
    m_resumeOffset = 0;
    sendRequest();
}

void ResumableDownload::finish()
{
    m_phase = Phase::Finishing;
    m_lowSpeed.stop();
    m_dataFile.close();
    if (m_expectedDigest.isEmpty()) {
        onDigested({});
        return;
    }
    // still running until the digest is known: Pause and Stop act until then
    m_streamDigest.finish();
}

void ResumableDownload::onDigested(const QByteArray &sha256)
{
    if (!isRunning())
        return;
    QFile::remove(m_recordPath);
    if (!m_expectedDigest.isEmpty() && sha256 != m_expectedDigest) {
        // Never under the real name, where it could be started, and not kept to pile up: the
        // next start downloads it again from the beginning.
        QFile::remove(m_dataPath);
        end(State::Aborted,
            tr("The downloaded file does not match the maker's signature: it may have been "
               "changed on the way, so it was removed."));
        return;
    }
    m_digest = sha256;
    m_finalPath = FreeNameFile::place(m_dataPath, m_fileName).value_or(m_dataPath);
    m_phase = Phase::Idle;
    emit stateChanged(State::Finished);
}

void ResumableDownload::end(State state, const QString &failure)
{
    m_failure = failure;
    m_lowSpeed.stop();
    m_streamDigest.cancel();
    release();
    m_dataFile.close();
    // Both work files are this control's own: a stop starts anew, so neither is kept to pile up.
    if (state == State::Stopped) {
        QFile::remove(m_recordPath);
        QFile::remove(m_dataPath);
    }
    m_phase = Phase::Idle;
    emit stateChanged(state);
}

void ResumableDownload::release()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnected first, so that nothing the abort sets off reaches this object.
    disconnect(reply, nullptr, this, nullptr);
    // One with an error status fails by itself (an abort on top of that makes the network
    // layer report two errors); deleting it closes what is left of its connection.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && reply->isRunning() && status < 400)
        reply->abort();
    reply->deleteLater();
}
