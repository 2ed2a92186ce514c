#pragma once

#include "download/CFileDownload.h"

#include <QWidget>

class MainFRm;
class QLabel;
class QLineEdit;
class QPushButton;

// The download window: fetches the address held by the floating window's hidden address field
// into the picture folder and leaves "成功" or "失败" in the floating window's hidden outcome
// label. It works the same shown or hidden; closing it aborts a running download and destroys
// it.
class down final : public QWidget
{
    Q_OBJECT

public:
    explicit down(MainFRm &floating);

    // The download button. The target is the picture folder and the name that the address ends
    // in; an address that gives no name fails.
    void cmdDownload_Click();

    // The cancel button: aborts the running download, if any.
    void cmdCancel_Click();

    // Closed by the user: it is about to be destroyed and is not used again.
    bool isClosed() const { return m_closed; }

    CFileDownload &oDownload() { return *m_oDownload; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeControls();
    void oDownload_OnProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond);

    MainFRm &m_floating;
    CFileDownload *m_oDownload;
    QLabel *Label1;
    QLineEdit *txtURL;
    QPushButton *cmdDownload;
    QPushButton *cmdCancel;
    QLabel *labProgress;
    // downloads under way in this window, counting a refused second one
    int m_running = 0;
    bool m_closed = false;
};
