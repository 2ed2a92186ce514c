/*
 * Runs a blocking download for the floating window and draws its progress. The button's path goes
 * from pressDownload through downloadAddress into the wait, where events are still handled, so a
 * cancel, a close or a progress signal can run inside it. The handlers share m_running and
 * m_closed with the waiting call: closeEvent schedules the destruction when nothing runs,
 * otherwise pressDownload does so once its wait is over.
 */
#include "download/DownloadWindow.h"

#include "download/AddressDownload.h"
#include "download/FileNameInPath.h"
#include "download/WithSuffix.h"
#include "settings/SettingsRecord.h"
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

DownloadWindow::DownloadWindow(QLineEdit &floatingAddress, QLabel &floatingOutcome,
    const SettingsRecord &settings, QWidget *owner)
    : QWidget(owner,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_floatingAddress(floatingAddress)
    , m_floatingOutcome(floatingOutcome)
    , m_settings(settings)
    , m_addressDownload(new AddressDownload({}, this))
    , m_addressCaption(
          Twips::addControl<QLabel>(this, "Label1", QStringLiteral("URL:"), { 90, 225, 465, 240 }))
    // every download replaces it with the floating window's address first
    , m_address(Twips::addControl<QLineEdit>(
          this, "txtURL", MakerSite::homePage().toString(), { 540, 180, 4965, 285 }))
    , m_downloadButton(Twips::addControl<QPushButton>(
          this, "cmdDownload", QStringLiteral("下载"), { 1800, 540, 1770, 465 }))
    , m_cancelButton(Twips::addControl<QPushButton>(
          this, "cmdCancel", QStringLiteral("取消"), { 3735, 540, 1770, 465 }))
    , m_progress(Twips::addControl<QLabel>(this, "labProgress", {}, { 135, 1080, 5415, 195 }))
{
    setWindowTitle(windowCaption);
    setFont(QFont(QStringLiteral("Arial"), 9));
    const QFont controlFont(QStringLiteral("宋体"), 9);
    // A control without a font of its own would take the window's Arial.
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_addressCaption, m_address, m_downloadButton, m_cancelButton, m_progress }) {
        control->setFont(controlFont);
    }
    // A twip is 1/1440 inch: at 96 dots per inch, 9090 by 3075 twips give 606 by 205 pixels.
    const qreal dpi = Twips::dotsPerInch(this);
    setFixedSize(Twips::toPixels(9090, dpi), Twips::toPixels(3075, dpi));

    connect(m_downloadButton, &QPushButton::clicked, this, &DownloadWindow::pressDownload);
    connect(m_cancelButton, &QPushButton::clicked, this, &DownloadWindow::pressCancel);
    connect(m_addressDownload, &AddressDownload::progress, this, &DownloadWindow::showProgress);
}

void DownloadWindow::pressDownload()
{
    const bool ok = downloadAddress(m_floatingAddress.text());
    m_floatingOutcome.setText(ok ? QStringLiteral("成功") : QStringLiteral("失败"));
    // closed during the download: destroyed only now that nothing of it is in use
    if (m_closed && m_running == 0)
        deleteLater();
}

// Reports only through its return value; the outcome label is left to pressDownload.
bool DownloadWindow::downloadAddress(const QString &address)
{
    m_address->setText(address);
    m_downloadButton->setEnabled(false);
    // An address ending in "/a/b.png" gives "b.png". With an empty name the target below is just
    // the folder with its slash.
    const QString name = fileNameInPath(address, Extension::Keep);

    // Counted around the wait, so that a closeEvent running inside it sees that this call still
    // needs the window and its members.
    ++m_running;
    // blocking, so that the button's handler leaves the outcome in the hidden label before it
    // returns, as the floating window's hidden controls have always been used
    const bool ok = m_addressDownload->downloadAndWait(
        address, withSuffix(m_settings.pictureFolder(), QStringLiteral("/")) + name);
    --m_running;

    m_downloadButton->setEnabled(true);
    return ok;
}

void DownloadWindow::pressCancel()
{
    m_addressDownload->abort();
}

void DownloadWindow::closeEvent(QCloseEvent *event)
{
    // Set before the abort, so that a pressDownload whose wait ends because of it finds the window
    // closed and schedules the destruction.
    m_closed = true;
    m_addressDownload->abort();
    QWidget::closeEvent(event);
    if (m_running == 0)
        deleteLater();
}

void DownloadWindow::showProgress(qint64 received, qint64 total, qint64 kilobytesPerSecond)
{
    // a server that does not tell the size gives nothing to draw
    if (total <= 0)
        return;
    // Divided as doubles, since whole numbers would give 0 until the end. 512 of 2048 bytes is
    // 0.25, which makes 7.5 cells and so 8; 0.75 makes 22.5 and so 22.
    const double share = double(received) / double(total);
    // halves go to the even neighbour
    const int cells = int(std::nearbyint(share * progressCells));
    m_progress->setText(QStringLiteral("■").repeated(cells));
    // Built from the bare caption each time, so that the figures replace the previous ones.
    setWindowTitle(windowCaption
        + QStringLiteral("(%1%,速度 = %2KB/S)")
              .arg(share * 100, 0, 'f', 2)
              .arg(kilobytesPerSecond));
}
