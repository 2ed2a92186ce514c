/*
 * Carries a download from the floating window's address field to its outcome label, with progress
 * drawn here on the way. cmdDownload_Click stays on the stack until the transfer ends, while the
 * cancel, close and progress handlers may run inside its wait. The window must therefore outlive
 * that call: m_running tells closeEvent whether it may schedule the destruction itself or must
 * leave it to the click handler, which learns of the close from m_closed.
 */
#include "download/down.h"

#include "capture/MainFRm.h"
#include "download/ModAddString.h"
#include "download/ModGetFileNameInPath.h"
#include "shared/MakerSite.h"
#include "shared/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

const QString windowCaption = QStringLiteral("文件下载DEMO");
constexpr int progressCells = 30;

} // namespace

down::down(MainFRm &floating)
    : QWidget(&floating,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_floating(floating)
    , m_oDownload(new CFileDownload({}, this))
    , Label1(new QLabel(QStringLiteral("URL:"), this))
    , txtURL(new QLineEdit(this))
    , cmdDownload(new QPushButton(QStringLiteral("下载"), this))
    , cmdCancel(new QPushButton(QStringLiteral("取消"), this))
    , labProgress(new QLabel(this))
{
    setWindowTitle(windowCaption);
    setFont(QFont(QStringLiteral("Arial"), 9));
    const QFont controlFont(QStringLiteral("宋体"), 9);
    for (QWidget *control :
        std::initializer_list<QWidget *>{ Label1, txtURL, cmdDownload, cmdCancel, labProgress }) {
        control->setFont(controlFont);
    }
    // The names match the members, so that findChild can reach the controls from outside the
    // class.
    Label1->setObjectName(QStringLiteral("Label1"));
    txtURL->setObjectName(QStringLiteral("txtURL"));
    cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    labProgress->setObjectName(QStringLiteral("labProgress"));
    // Needs all five controls to exist already.
    placeControls();

    // every download replaces it with the floating window's address first
    txtURL->setText(MakerSite::homePage().toString());
    labProgress->clear();

    connect(cmdDownload, &QPushButton::clicked, this, &down::cmdDownload_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &down::cmdCancel_Click);
    connect(m_oDownload, &CFileDownload::OnProgress, this, &down::oDownload_OnProgress);
}

// Each rectangle is left, top, width and height in twips. The download button ends at 1800 + 1770
// = 3570, which leaves 165 twips, or 11 pixels at 96 dots per inch, before the cancel button at
// 3735.
void down::placeControls()
{
    const qreal dpi = Twips::dotsPerInch(this);
    setFixedSize(Twips::toPixels(9090, dpi), Twips::toPixels(3075, dpi));
    Twips::place(Label1, { 90, 225, 465, 240 });
    Twips::place(txtURL, { 540, 180, 4965, 285 });
    Twips::place(cmdDownload, { 1800, 540, 1770, 465 });
    Twips::place(cmdCancel, { 3735, 540, 1770, 465 });
    Twips::place(labProgress, { 135, 1080, 5415, 195 });
}

void down::cmdDownload_Click()
{
    txtURL->setText(m_floating.addressField()->text());
    cmdDownload->setEnabled(false);
    // Copied before the wait, so that the request and the file name come from the same text even
    // if the field changes meanwhile.
    const QString address = txtURL->text();
    const QString folder = m_floating.settings().pictureFolder();
    const QString name = GetFileNameInPath(address, false);

    // Raised before the wait and lowered right after it; a close in between then leaves the window
    // alive for the lines that follow.
    ++m_running;
    const bool ok
        = m_oDownload->StartDownloading(address, AddString(folder, QStringLiteral("/")) + name);
    --m_running;

    // The label belongs to the floating window, so the outcome can still be read once this window
    // is gone.
    m_floating.downloadOutcome()->setText(ok ? QStringLiteral("成功") : QStringLiteral("失败"));
    cmdDownload->setEnabled(true);
    // closed during the download: destroyed only now that nothing of it is in use
    if (m_closed && m_running == 0)
        deleteLater();
}

// Writes no outcome itself; that is left to the click handler when its wait returns.
void down::cmdCancel_Click()
{
    m_oDownload->AbortDownloading();
}

void down::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    m_oDownload->AbortDownloading();
    QWidget::closeEvent(event);
    // With a download still counted, deleting here could destroy the window under the waiting
    // click handler.
    if (m_running == 0)
        deleteLater();
}

void down::oDownload_OnProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond)
{
    // a server that does not tell the size gives nothing to draw
    if (total <= 0)
        return;
    // For 3 of 8 MiB the share is 0.375: 11.25 cells round to 11, and the title shows 37.50%.
    const double share = double(received) / double(total);
    // halves go to the even neighbour
    const int cells = int(std::nearbyint(share * progressCells));
    labProgress->setText(QStringLiteral("■").repeated(cells));
    setWindowTitle(windowCaption
        + QStringLiteral("(%1%,速度 = %2KB/S)")
              .arg(share * 100, 0, 'f', 2)
              .arg(kilobytesPerSecond));
}
