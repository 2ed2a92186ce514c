/*
 * Writes dropped text to a file at once or gathers it first, depending on the save mode. capture()
 * chooses the way; a gathering waits for saveGathering(), and both ways write through
 * saveTextFile(), which also reports the outcome. A saved gathering is only marked as done and
 * stays readable until the next manual capture replaces it.
 */
#include "capture/TextCapture.h"

#include "capture/CaptureTimeName.h"
#include "capture/TextName.h"
#include "settings/SettingsRecord.h"
#include "shared/FreeNameFile.h"
#include "shared/LogCategories.h"

#include <QFileDevice>

namespace {

constexpr QByteArrayView lineBreak("\r\n");

} // namespace

TextCapture::TextCapture(const SettingsRecord &settings, CaptureClock clock, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(std::move(clock))
{ }

void TextCapture::capture(const QByteArray &utf8)
{
    if (m_settings.saveMode() == SaveMode::Manual) {
        // "a" and then "b" gather as "a\r\nb\r\n"; after a save, "c" leaves just "c\r\n".
        if (m_newGathering)
            m_gathered.clear();
        m_gathered += utf8;
        m_gathered += lineBreak;
        // Emitted before the flag is cleared, so a directly connected slot can still see from
        // newGathering() that this text began a new gathering.
        emit captured();
        m_newGathering = false;
        setSaveEnabled(true);
        return;
    }
    setSaveEnabled(false);
    saveTextFile(utf8);
}

bool TextCapture::saveTextFile(const QByteArray &utf8)
{
    const bool written = FreeNameFile::write(m_settings.textFolder(),
        usableName(chooseName(utf8), m_clock), QStringLiteral(".txt"), [&utf8](QFileDevice &file) {
            // A short write counts as a failure too. A gathering already ends in a line break, so
            // its file ends in two.
            return file.write(utf8) == utf8.size()
                && file.write(lineBreak.data(), lineBreak.size()) == lineBreak.size();
        }).has_value();
    if (written) {
        emit captured();
        return true;
    }
    qCWarning(lcCapture).noquote() << "the text could not be saved into" << m_settings.textFolder();
    emit captureFailed();
    return false;
}

void TextCapture::saveGathering()
{
    if (!saveTextFile(m_gathered))
        return;
    m_newGathering = true;
    setSaveEnabled(false);
}

QString TextCapture::chooseName(const QByteArray &utf8) const
{
    switch (m_settings.textRule()) {
    case TextRule::FirstLine:
        return TextName::firstLine(utf8);
    case TextRule::FirstChars:
        return TextName::firstChars(utf8, m_settings.text(Setting::FirstCharsCount));
    case TextRule::CaptureTime:
        break;
    }
    return captureTimeName(m_clock);
}

void TextCapture::setSaveEnabled(bool enabled)
{
    if (m_saveEnabled == enabled)
        return;
    m_saveEnabled = enabled;
    emit saveEnabledChanged(enabled);
}
