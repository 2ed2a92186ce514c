#pragma once

#include "capture/CaptureClock.h"
#include "capture/RunningNumber.h"

#include <QImage>

class SettingsRecord;

// Writes the dropped picture into the picture folder under a name by the picture rule: the
// capture time, the next running number or a random name, always with ".jpg".
class PictureCapture final
{
public:
    PictureCapture(const SettingsRecord &settings, const IniFile &ini, CaptureClock clock = {});

    // The picture of the last picture drop; a null image when that drop had none.
    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }

    // Names the picture held by Pic1 and writes it as BMP; false when nothing was written. A
    // running number is used up even then.
    bool capture();

    // The next name by the picture rule, made usable by usableName() (the capture time when
    // nothing of it is left). A running number is used up.
    QString chooseName();

    // Writes picture as BMP into folder under name, cleaned for the file system; false when
    // nothing was written. Touches nothing else, so it may run on any thread.
    static bool write(const QString &folder, const QString &name, const QImage &picture);

private:
    QString ruleName();

    const SettingsRecord &m_settings;
    RunningNumber m_runningNumber;
    CaptureClock m_clock;
    QImage m_picture;
};
