/*
 * Takes web addresses from drops, fetches them and places the pictures among them. An address
 * moves from m_waiting through m_running to m_checking, is then placed or refused, and is
 * reported. fetchWaiting fills free places and is called again after a drop and after each
 * finished transfer. The three lists are touched only on this object's thread; the pool thread
 * gets a descriptor and sends back a format by a queued call. Being on a list is what keeps an
 * address alive: cancel works by emptying all three.
 */
#include "app/DownloadHandOff.h"

#include "app/DroppedWebAddress.h"
#include "capture/ContextMenu.h"
#include "capture/FloatingWindow.h"
#include "download/BodyTransfer.h"
#include "download/DownloadWindow.h"
#include "download/FileNameInPath.h"
#include "download/PictureFile.h"
#include "shared/LogCategories.h"
#include "shared/NumberedName.h"
#include "shared/UsableFileName.h"
#include "shared/WindowSystem.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DownloadHandOff::DownloadHandOff(FloatingWindow &floating, const TransferLimits &limits)
    : QObject(&floating), m_floating(floating), m_limits(limits)
{
    connect(m_floating.downloadWindowButton(), &QPushButton::clicked, this,
        [this] { WindowSystem::bringForward(*window()); });
    m_floating.capturePipeline().setUnreadPictureHandOff(
        [this](const QMimeData &data) { return takeDrop(data); });
    // one at a time: each decoded picture may take hundreds of megabytes
    m_checks.setMaxThreadCount(1);
    connect(
        m_floating.menu()->cancelDownloads(), &QAction::triggered, this, &DownloadHandOff::cancel);
    // nothing is queued yet, so the menu entry starts disabled
    showCancelEnabled();
}

DownloadWindow *DownloadHandOff::window()
{
    // a closed window may not be deleted yet, so the pointer being set is not enough
    if (!m_window || m_window->isClosed())
        m_window = new DownloadWindow(*m_floating.addressField(), *m_floating.downloadOutcome(),
            m_floating.settings(), &m_floating);
    return m_window;
}

bool DownloadHandOff::takeDrop(const QMimeData &data)
{
    // read now: the drop's data is gone once the drop has ended
    const std::optional<QUrl> address = droppedWebAddress(data);
    if (!address)
        return false;
    m_waiting.enqueue(address->toString());
    showCancelEnabled();
    // several drops may queue several calls; the later ones just find less to start, or nothing
    QMetaObject::invokeMethod(this, &DownloadHandOff::fetchWaiting, Qt::QueuedConnection);
    return true;
}

void DownloadHandOff::fetchWaiting()
{
    // With eight waiting and none running, six start and two stay. A fetch that cannot start is
    // not added to m_running, so the loop goes on to the next address in its place.
    while (!m_waiting.isEmpty() && m_running.size() < mostAtOnce)
        fetch(m_waiting.dequeue());
    showCancelEnabled();
}

void DownloadHandOff::cancel()
{
    for (const QString &address : std::as_const(m_waiting))
        qCWarning(lcDownload).noquote() << "did not fetch" << address << "- cancelled";
    // emptied before the aborts, whose finished handlers each queue a fetchWaiting, which must not
    // find these addresses; those handlers also shrink m_running, hence the copy looped over below
    m_waiting.clear();
    // each abort finishes its transfer at once, which takes it off the list
    for (BodyTransfer *transfer : QList(m_running))
        transfer->abort();
    // those being judged are not placed once judged
    m_checking.clear();
    showCancelEnabled();
}

void DownloadHandOff::showCancelEnabled()
{
    m_floating.menu()->cancelDownloads()->setEnabled(
        !m_waiting.isEmpty() || !m_running.isEmpty() || !m_checking.isEmpty());
}

void DownloadHandOff::fetch(const QString &address)
{
    // cleared first, so that the field's text changes even when the same address comes twice
    // running
    m_floating.addressField()->clear();
    m_floating.addressField()->setText(address);
    auto *transfer = new BodyTransfer(m_limits, this);
    connect(transfer, &BodyTransfer::finished, this, [this, transfer, address](bool received) {
        // Off the list first, so that the queued fetchWaiting counts a free place. A received body
        // moves to m_checking, which does not count towards mostAtOnce.
        m_running.removeOne(transfer);
        // the next waiting one starts once this one has left the event that ended it
        QMetaObject::invokeMethod(this, &DownloadHandOff::fetchWaiting, Qt::QueuedConnection);
        if (received) {
            check(transfer, address);
            return;
        }
        qCWarning(lcDownload).noquote()
            << "could not fetch" << address << "-" << transfer->failure();
        // deleted later, since this runs inside the transfer's own signal
        transfer->deleteLater();
        report(false);
    });
    if (!transfer->start(address, m_floating.settings().pictureFolder())) {
        qCWarning(lcDownload).noquote()
            << "could not fetch" << address << "- no file can be made in the picture folder";
        // it was never listed and no signal of it is being handled here, so it can go at once
        delete transfer;
        report(false);
        return;
    }
    m_running.append(transfer);
}

// A large picture takes seconds to decode: its body is judged beside the window's work, through
// the transfer's own descriptor, which nothing else uses until the judgement is in.
void DownloadHandOff::check(BodyTransfer *transfer, const QString &address)
{
    m_checking.append(transfer);
    // the descriptor number is read here, on the window's thread; the pool thread only carries the
    // transfer's pointer and never follows it
    m_checks.start([this, transfer, address, handle = transfer->body().handle()] {
        QFile body;
        // an empty format stands both for a body that could not be opened and for one that is no
        // whole picture
        const QByteArray format
            = body.open(handle, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
            ? PictureFile::wholePictureFormat(body)
            : QByteArray();
        // back to this object's thread, where the lists live; Qt drops the call if the object is
        // gone by then
        QMetaObject::invokeMethod(
            this, [=, this] { onChecked(transfer, address, format); }, Qt::QueuedConnection);
    });
}

void DownloadHandOff::onChecked(
    BodyTransfer *transfer, const QString &address, const QByteArray &format)
{
    // takes effect only back in the event loop, so place can still use the transfer below, and
    // every return is covered
    transfer->deleteLater();
    // Not on the list means that cancel emptied it meanwhile. The transfer has lived until now, so
    // a newer one cannot have the same pointer.
    if (!m_checking.removeOne(transfer)) {
        qCWarning(lcDownload).noquote() << "did not save" << address << "- cancelled";
        report(false);
        return;
    }
    showCancelEnabled();
    const bool placed = !format.isEmpty() && place(*transfer, address, format);
    if (!placed)
        qCWarning(lcDownload).noquote()
            << "did not save" << address << "- its body is no picture or no name was free";
    report(placed);
}

// Reached by addresses that got as far as fetch; those that cancel takes from the queue are only
// logged.
void DownloadHandOff::report(bool placed)
{
    m_floating.downloadOutcome()->setText(placed ? QStringLiteral("成功") : QStringLiteral("失败"));
    if (placed)
        m_floating.showSuccess();
    else
        m_floating.showFailure();
}

std::optional<QString> DownloadHandOff::place(
    BodyTransfer &transfer, const QString &address, const QByteArray &format)
{
    const QString fileName = fileNameInPath(address, Extension::Keep);
    // the address's own extension is kept here and format is not consulted: a body of another
    // picture format still gets the name it was asked for by
    if (PictureFile::isPictureName(fileName)) {
        const NameParts parts = splitExtension(fileName);
        return transfer.placeUnderFreeName(parts.name, parts.extension);
    }
    // without a name from the picture rule nothing is placed, and onChecked reports a failure
    const std::optional<QString> name = m_floating.capturePipeline().pictureName();
    if (!name)
        return std::nullopt;
    return transfer.placeUnderFreeName(usableFileName(*name), PictureFile::extensionOf(format));
}
