#pragma once

#include "capture/CaptureClock.h"
#include "capture/PictureCapture.h"
#include "capture/TextCapture.h"

#include <QMimeData>
#include <QObject>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <memory>

class DroppedData;
class PendingPicture;
class IniFile;
class SettingsRecord;

// What happens to a drop on the floating window: by the capture kind read at the moment of the
// drop, it becomes a picture file, a text file or gathered text, and the outcome is reported
// for the feedback picture. Holds nothing between drops but the gathering and Pic1.
//
// A large picture is decoded and written aside, one at a time in the order dropped, so that the
// window answers meanwhile; its outcome follows when it is written.
class CapturePipeline final : public QObject
{
    Q_OBJECT

public:
    CapturePipeline(const SettingsRecord &settings, const IniFile &ini, CaptureClock clock = {},
        QObject *parent = nullptr);

    // Offered a picture-capture drop whose picture could not be read, during the drop (or, for a
    // large picture, a copy of the drop's addresses and text once decoding it failed); true
    // when it takes the drop and reports the outcome itself.
    using UnreadPictureHandOff = std::function<bool(const QMimeData &data)>;

    void handleDrop(const QMimeData *data);

    void setUnreadPictureHandOff(UnreadPictureHandOff handOff) { m_handOff = std::move(handOff); }

    // The picture rule's next name, for a picture that arrives by the hand-off.
    std::optional<QString> pictureName() { return m_picture.chooseName(); }

    // The menu's "save".
    void saveGathering();

    // Saves text gathered since the last "save" as "save" would, before the program ends. True
    // when nothing is left unsaved.
    bool saveWaitingGathering();

signals:
    void captured();
    void captureFailed();
    void saveEnabledChanged(bool enabled);

private:
    void captureText(const DroppedData &drop);
    void capturePicture(const QImage &picture);
    void report(bool unread, bool written);
    void decodeAside(const PendingPicture &picture, std::unique_ptr<QMimeData> addresses);
    void onDecodedAside(const QImage &picture);

    const SettingsRecord &m_settings;
    TextCapture m_text;
    PictureCapture m_picture;
    UnreadPictureHandOff m_handOff;
    // of each large picture being decoded, what the hand-off may need, in the order dropped
    std::deque<std::unique_ptr<QMimeData>> m_asideDrops;
    // last: its end waits for the pictures still being written, while the rest is whole
    QThreadPool m_aside;
};
