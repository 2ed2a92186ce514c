#pragma once

#include "download/TransferLimits.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QThreadPool>

#include <optional>

class BodyTransfer;
class FloatingWindow;
class QMimeData;
class DownloadWindow;

// The floating window's way to the download window. Its hidden button shows the window, which
// is created on first use and again after it was closed. A picture-capture drop whose picture
// could not be read but that carries a web address is fetched into the picture folder and
// reported by the success or failure picture; the drop ends first, so the program that dragged
// is not held. A few addresses are fetched at once, so that a slow server holds only its own;
// the others wait in the order they came, so that a flood of drops takes neither all the
// program's descriptors nor its threads. "cancel downloads" ends them all, running and waiting; at
// the program's end each transfer goes with this object, and its unnamed file with it.
class DownloadHandOff final : public QObject
{
    Q_OBJECT

public:
    // as browsers fetch from one server
    static constexpr int mostAtOnce = 6;

    explicit DownloadHandOff(FloatingWindow &floating, const TransferLimits &limits = {});

    DownloadWindow *window();

    // Addresses taken from drops and not yet asked for.
    qsizetype waiting() const { return m_waiting.size(); }
    // Addresses being fetched.
    qsizetype running() const { return m_running.size(); }

    // Ends every download, running or waiting, as a failure; nothing is placed.
    void cancel();

private:
    bool takeDrop(const QMimeData &data);
    void fetchWaiting();
    void fetch(const QString &address);
    void check(BodyTransfer *transfer, const QString &address);
    void onChecked(BodyTransfer *transfer, const QString &address, const QByteArray &format);
    void report(bool placed);
    void showCancelEnabled();
    // Only a whole picture by its bytes (format) is placed: under the name
    // the address ends in when that is a picture's name, otherwise under the picture rule's
    // name with its real format's extension. A page, a script or a desktop entry is no
    // picture, whatever its address says, nor is a picture's signature in front of one, or a
    // picture cut short.
    std::optional<QString> place(
        BodyTransfer &transfer, const QString &address, const QByteArray &format);

    FloatingWindow &m_floating;
    TransferLimits m_limits;
    QPointer<DownloadWindow> m_window;
    QQueue<QString> m_waiting;
    QList<BodyTransfer *> m_running;
    // received whole and being judged
    QList<BodyTransfer *> m_checking;
    // last: its end waits for the judgements under way, while the transfers still exist
    QThreadPool m_checks;
};
