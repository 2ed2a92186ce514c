#pragma once

#include "updater/ReleaseSignature.h"
#include "updater/ResumableDownload.h"
#include "updater/UpdateLaunch.h"

#include <QByteArray>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class BodyFetch;
class ProgressBar;
class QLabel;
class QPushButton;
class QTimer;

// The updater's one window: half a second after it appears it fetches the maker's
// configuration file (download address, file name and three texts) and its signature file, and
// shows the texts only when the maker's signature covers them and offers a newer version.
// "Update" downloads that file into the updater's folder (see Dependencies) with pause, stop and
// resume, and a complete download of the signed size and digest is started before the window
// closes.
class UpdaterWindow final : public QWidget
{
    Q_OBJECT

public:
    // What the window reaches outside itself.
    struct Dependencies
    {
        QUrl configUrl;
        std::chrono::milliseconds timeout;
        // Where the download goes: the updater's own folder, or the user's download folder
        // when the updater is installed where the user may not write.
        QString folder;
        // The maker's Ed25519 public key as base64 text; empty when the build has none.
        QByteArray publicKey;
        // The program's own version: only a newer one is an update.
        QString version;
        // Starts a program without waiting for it; false when it could not be started.
        std::function<bool(const QString &program)> startProgram;

        // The maker's web site, the updater's or the user's download folder, the key set at build
        // time and a direct start of the program, never through a shell.
        static Dependencies real();
    };

    explicit UpdaterWindow(Dependencies dependencies, QWidget *parent = nullptr);

    // The values that the window keeps out of sight.
    QString downloadAddress() const { return m_downloadAddress; }
    QString fileName() const { return m_fileName; }
    QString savePath() const { return m_savePath; }
    QString stateText() const { return m_stateText; }
    QString totalSizeText() const { return m_totalSize; }
    QString speedText() const { return m_speed; }
    QString doneText() const { return m_done; }
    QString percentText() const { return m_percent; }
    ResumableDownload *download() const { return m_download; }

    // The text shown for a state of the download, or for its code (empty for a code of none).
    static QString stateTextFor(ResumableDownload::State state);
    static QString stateTextFor(int code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeWindow();
    void fetchConfiguration();
    void applyConfiguration(const QByteArray &body);
    void configurationFailed(const QString &reason);
    void checkOffer(const QByteArray &signatureFile);
    void refuseOffer(const QString &reason);
    void configured();
    void choosePath();
    void startDownload();
    void showProgress(
        const QString &totalSize, float percent, const QString &speed, const QString &done);
    void onStateChanged(ResumableDownload::State state);
    void startUpdate();
    void showState();
    void showProgressTip();

    Dependencies m_dependencies;
    UpdateLaunch m_launch;
    BodyFetch *m_configFetch;
    BodyFetch *m_signatureFetch;
    ResumableDownload *m_download; // WinHttpDown1

    QLabel *m_background; // Image1
    QLabel *m_mainText; // v
    QLabel *m_title; // shuoming
    QLabel *m_sizeText; // size
    ProgressBar *m_progress; // ProgressBar1
    QLabel *m_exit; // Image3
    QPushButton *m_update; // Command1
    QPushButton *m_pause; // Command2
    QPushButton *m_stop; // Command3
    QTimer *m_configTimer; // Timer1

    QString m_downloadAddress; // Text1
    QString m_fileName; // Text2
    QByteArray m_configBody;
    // What the maker signed; nothing until the configuration's signature has checked out.
    std::optional<ReleaseSignature::Release> m_release;
    QString m_savePath; // SavePath, shown in Label17
    QString m_stateText; // Label1
    QString m_totalSize; // Label9
    QString m_speed; // Label10
    QString m_done; // Label11
    QString m_percent; // Label12
};
