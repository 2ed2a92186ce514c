/*
 * Links the floating window to the download window. Its button opens that window, and drops the
 * capture pipeline hands over are searched for a web address. takeDrop() only queues the address;
 * fetchWaiting() later downloads the queued ones in turn, with placeUnnamed() to name and store
 * each picture, and reports each outcome to the floating window.
 */
#include "DownloadHandOff.h"

#include "CheckFileName.h"
#include "MainFRm.h"
#include "WebAddress.h"
#include "down.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DownloadHandOff::DownloadHandOff(MainFRm &floating) : QObject(&floating), m_floating(floating)
{
    connect(m_floating.downloadWindowButton(), &QPushButton::clicked, this, [this] {
        down *shown = window();
        shown->show();
        shown->raise();
        shown->activateWindow();
    });
    m_floating.capturePipeline().setUnreadPictureHandOff(
        [this](const QMimeData &data) { return takeDrop(data); });
}

down *DownloadHandOff::window()
{
    // A closed window is not shown again; a new one takes its place.
    if (!m_window || m_window->isClosed())
        m_window = new down(m_floating);
    return m_window;
}

bool DownloadHandOff::takeDrop(const QMimeData &data)
{
    // read now: the drop's data is gone once the drop has ended
    const std::optional<QUrl> address = droppedWebAddress(data);
    if (!address)
        return false;
    m_waiting.enqueue(address->toString());
    // Queued, so that the drop is answered before the download begins.
    QMetaObject::invokeMethod(this, &DownloadHandOff::fetchWaiting, Qt::QueuedConnection);
    return true;
}

void DownloadHandOff::fetchWaiting()
{
    // a drop during a download queues its address for the loop below
    if (m_fetching)
        return;
    m_fetching = true;
    while (!m_waiting.isEmpty()) {
        m_floating.addressField()->clear();
        m_floating.addressField()->setText(m_waiting.dequeue());
        window()->downloadAddress([this](QFile &received) { return placeUnnamed(received); });
        // The label carries the outcome back; anything but this text counts as a failure.
        if (m_floating.downloadOutcome()->text() == u"成功")
            m_floating.Accessful();
        else
            m_floating.Failure();
    }
    m_fetching = false;
}

std::optional<QString> DownloadHandOff::placeUnnamed(QFile &received)
{
    // Writing left the position at the end, while the format is recognised from the first bytes.
    if (!received.seek(0))
        return std::nullopt;
    const QByteArray format = QImageReader::imageFormat(&received);
    // The content decides, not the address: a web page, for instance, has no image format and is
    // not placed.
    if (format.isEmpty())
        return std::nullopt;
    const std::optional<QString> name = m_floating.capturePipeline().pictureName();
    if (!name)
        return std::nullopt;
    // "jpeg" becomes ".jpg"; other formats keep their name, as "png" gives ".png".
    const QString extension = u'.' + QString::fromLatin1(format == "jpeg" ? "jpg" : format);
    return CFileDownload::placeUnderFreeName(
        received, m_floating.settings().pictureFolder(), CheckFileName(*name), extension);
}
