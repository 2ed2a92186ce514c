#pragma once

#include "CaptureClock.h"
#include "PictureCapture.h"
#include "TextCapture.h"

#include <QMimeData>
#include <QObject>

class DroppedData;
class IniFile;
class SettingsRecord;

// What happens to a drop on the floating window: by the capture kind read at the moment of the
// drop, it becomes a picture file, a text file or gathered text, and the outcome is reported
// for the feedback picture. Holds nothing between drops but the gathering and Pic1.
class CapturePipeline final : public QObject
{
    Q_OBJECT

public:
    CapturePipeline(const SettingsRecord &settings, const IniFile &ini, CaptureClock clock = {},
        QObject *parent = nullptr);

    void handleDrop(const QMimeData *data);

    // The menu's "save".
    void saveGathering();

signals:
    void captured();
    void captureFailed();
    void saveEnabledChanged(bool enabled);

private:
    void captureText(const DroppedData &drop);
    void capturePicture(const QImage &picture);

    const SettingsRecord &m_settings;
    TextCapture m_text;
    PictureCapture m_picture;
};
