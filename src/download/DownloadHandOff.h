#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>

#include <optional>

class MainFRm;
class QFile;
class QMimeData;
class down;

// The floating window's way to the download window. Its hidden button shows the window, which
// is created on first use and again after it was closed. A picture-capture drop whose picture
// could not be read but that carries a web address is fetched into the picture folder and
// reported by the success or failure picture; the drop ends first, so the program that dragged
// is not held, and drops that come during a download wait their turn.
class DownloadHandOff final : public QObject
{
    Q_OBJECT

public:
    explicit DownloadHandOff(MainFRm &floating);

    down *window();

    // Addresses taken from drops and not yet fetched.
    qsizetype waiting() const { return m_waiting.size(); }

private:
    bool takeDrop(const QMimeData &data);
    void fetchWaiting();
    // An address without a file name: named by the picture rule, with the extension of the
    // picture format the body holds; nothing when it holds no picture.
    std::optional<QString> placeUnnamed(QFile &received);

    MainFRm &m_floating;
    QPointer<down> m_window;
    QQueue<QString> m_waiting;
    bool m_fetching = false;
};
