/*
 * Names a dropped picture by the rule in the settings and saves it as BMP data in a new .jpg file.
 * The settings are held by reference, so they must outlive this object, and a changed rule or
 * folder counts from the next capture.
 */
#include "capture/PictureCapture.h"

#include "capture/BmpFile.h"
#include "capture/CaptureTimeName.h"
#include "capture/PictureNames.h"
#include "settings/SettingsRecord.h"
#include "shared/FreeNameFile.h"

#include <QFileDevice>

PictureCapture::PictureCapture(
    const SettingsRecord &settings, const IniFile &ini, CaptureClock clock)
    : m_settings(settings), m_runningNumber(ini), m_clock(std::move(clock))
{ }

bool PictureCapture::capture()
{
    const QString name = chooseName();
    if (m_picture.isNull())
        return false;
    return write(m_settings.pictureFolder(), name, m_picture);
}

bool PictureCapture::write(const QString &folder, const QString &name, const QImage &picture)
{
    return FreeNameFile::write(folder, name, QStringLiteral(".jpg"), [&picture](QFileDevice &file) {
        // A false from here makes FreeNameFile remove the file it has just created.
        return BmpFile::write(picture, file);
    }).has_value();
}

QString PictureCapture::chooseName()
{
    // every rule's name is cleaned: a regional date with "/", or a counter edited by hand,
    // must not point into other folders
    return usableName(ruleName(), m_clock);
}

QString PictureCapture::ruleName()
{
    switch (m_settings.pictureRule()) {
    case PictureRule::CaptureTime:
        return captureTimeName(m_clock);
    case PictureRule::RunningNumber:
        // The width is the number of characters in the setting's text, not its value: "00001" asks
        // for five digits.
        return m_runningNumber.take(
            m_settings.text(Setting::RunningNumberLast).size(), m_settings.pictureFolder());
    case PictureRule::Random:
        break;
    }
    return randomName(m_settings.text(Setting::RandomNameLength));
}
