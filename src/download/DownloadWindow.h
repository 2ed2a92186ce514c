#pragma once

#include <QWidget>

class AddressDownload;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsRecord;

// The download window: fetches the address held by the floating window's hidden address box
// into the picture folder and leaves "成功" or "失败" in the floating window's hidden outcome
// label. It works the same shown or hidden; closing it aborts a running download and destroys
// it.
class DownloadWindow final : public QWidget
{
    Q_OBJECT

public:
    // The hidden address box and outcome label belong to the floating window, the window's
    // owner.
    DownloadWindow(QLineEdit &floatingAddress, QLabel &floatingOutcome,
        const SettingsRecord &settings, QWidget *owner);

    // The download button: fetches the floating window's address and leaves the outcome in its
    // hidden label.
    void pressDownload();

    // The cancel button: aborts the running download, if any.
    void pressCancel();

    // Fetches address into the picture folder under the name that the address ends in, shown in
    // this window; whether it was written. An address that gives no name fails, as does a second
    // one while one runs.
    bool downloadAddress(const QString &address);

    // Closed by the user: it is about to be destroyed and is not used again.
    bool isClosed() const { return m_closed; }

    AddressDownload &addressDownload() { return *m_addressDownload; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond);

    QLineEdit &m_floatingAddress;
    QLabel &m_floatingOutcome;
    const SettingsRecord &m_settings;
    AddressDownload *m_addressDownload;
    QLabel *m_addressCaption; // Label1
    QLineEdit *m_address; // txtURL
    QPushButton *m_downloadButton; // cmdDownload
    QPushButton *m_cancelButton; // cmdCancel
    QLabel *m_progress; // labProgress
    // downloads under way in this window, counting a refused second one: the button's download
    // holds its caller, so a close meanwhile must not destroy the window under it
    int m_running = 0;
    bool m_closed = false;
};
