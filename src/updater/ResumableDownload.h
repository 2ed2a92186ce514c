#pragma once

#include "shared/LowSpeed.h"
#include "updater/StreamDigest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The updater's download engine: one GET of URL into FileName, written to disk chunk by chunk
// as it arrives. The bytes received so far stay in FileName + ".dl" and the address they
// belong to in FileName + ".dl.cfg", so that a paused, failed or killed transfer resumes with
// a Range request for the missing tail. A plain object: the window only forwards its buttons.
class ResumableDownload final : public QObject
{
    Q_OBJECT

public:
    // What stateChanged carries. The numbers are the codes that update_download and the benchmark
    // print and the tests compare.
    enum class State : qint16 {
        SendingRequest = 1,
        ReadingFileInfo = 2,
        ReceivingData = 3,
        Aborted = 4,
        Stopped = 5,
        Paused = 6,
        ConnectFailed = 7,
        SendFailed = 8,
        Finished = 9,
        SavePathError = 10,
    };
    Q_ENUM(State)
    static int code(State state);
    // Nothing for a number that is no state's code.
    static std::optional<State> stateForCode(int code);

    explicit ResumableDownload(QObject *parent = nullptr);
    // Ends a running transfer without an event; both work files stay for a later resume.
    ~ResumableDownload() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    // The file's exact size when it is known beforehand (-1 when not): a reply that announces
    // another size is refused before a byte is written, reading stops there, and the progress
    // counts against it.
    void setExpectedSize(qint64 bytes) { m_expectedSize = bytes; }
    // The file's SHA-256 digest when it is known beforehand (empty when not): bytes of another
    // digest never take FileName; they are removed and the transfer ends as Aborted.
    void setExpectedDigest(const QByteArray &sha256) { m_expectedDigest = sha256; }

    // Ignored while running.
    void start();
    // Both ignored when not running. A pause keeps both work files; a stop deletes them, so that
    // the next start begins anew.
    void pause();
    void stop();

    bool isRunning() const { return m_phase != Phase::Idle; }
    // The work files of the current or last transfer.
    QString dataPath() const { return m_dataPath; }
    QString recordPath() const { return m_recordPath; }
    // Where the last finished download was put: FileName, or a numbered name beside it when
    // FileName was taken.
    QString finalPath() const { return m_finalPath; }
    // Why the last transfer failed (Aborted, ConnectFailed, SendFailed and SavePathError), as a
    // sentence; empty otherwise.
    QString failure() const { return m_failure; }
    // The SHA-256 digest of the last finished download's bytes, hashed as they were written;
    // empty when no digest was expected.
    QByteArray digest() const { return m_digest; }

    // For tests: how long the server may stay silent, and how much of the reply the network
    // layer holds before a chunk is handed on (smaller means more, smaller chunks).
    void setSilenceTimeout(std::chrono::milliseconds timeout) { m_silenceTimeout = timeout; }
    void setReadBufferSize(qint64 bytes) { m_readBufferSize = bytes; }
    void setLowSpeedRule(const LowSpeedRule &rule) { m_lowSpeed.setRule(rule); }

    // "http://" put before an address that starts with neither "http://" nor "https://".
    static QString withHttpPrefix(const QString &address);

signals:
    // As chunks arrive, at most ten times a second (a bar needs no more, and a fast download
    // would spend its time drawing) and for the last chunk: the whole size, the percentage done
    // (0 to 100), the average speed of this transfer per second and the amount done, sizes as
    // FormatByteSize texts.
    void progressChanged(
        const QString &totalSize, float percent, const QString &speed, const QString &done);
    void stateChanged(ResumableDownload::State state);

private:
    // Where the transfer stands. Any emit may end it (a slot may pause or stop), so each step
    // after one checks that it still runs.
    enum class Phase {
        // not running: never started, or ended
        Idle,
        // a request is out and no usable status has come
        Requesting,
        // the reply's status is in: its body goes into the data file
        Receiving,
        // every byte is on disk and the reply let go; the digest is computed before the file is
        // put in place
        Finishing,
    };

    void chooseWorkFiles();
    void sendRequest();
    // Drops the work files of a resume that the server answered for another file and asks
    // again from 0.
    void requestAnew();
    void refuseSize(qint64 announced);
    void onResponseStart();
    void onResponseData();
    void onResponseFinished();
    void onReplyError();

    bool responseStarted();
    bool isFollowedRedirect() const;
    bool openWorkFiles(bool restart);
    void finish();
    void end(State state, const QString &failure = {});
    QString lostConnection() const;
    void tooSlow();
    void reportProgress(bool last);
    void onDigested(const QByteArray &sha256);
    void release();

    QString m_fileName;
    QString m_url;
    qint64 m_expectedSize = -1;
    QByteArray m_expectedDigest;

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    Phase m_phase = Phase::Idle;
    QString m_dataPath;
    QString m_recordPath;
    QString m_finalPath;
    QString m_failure;
    qint64 m_resumeOffset = 0;
    qint64 m_totalSize = 0;
    // The reply's own Content-Length, -1 when it announced none.
    qint64 m_contentLength = -1;
    qint64 m_receivedBytes = 0;
    // Monotonic, so a transfer across midnight or a clock change keeps its speed.
    QElapsedTimer m_startTime;
    QFile m_dataFile;
    // of the data file's bytes: those on disk at a resume, then each chunk written
    StreamDigest m_streamDigest;
    QByteArray m_digest;
    QElapsedTimer m_progressClock;
    qint64 m_reportedBytes = -1;
    LowSpeedWatch m_lowSpeed;

    std::chrono::milliseconds m_silenceTimeout;
    qint64 m_readBufferSize;
};
