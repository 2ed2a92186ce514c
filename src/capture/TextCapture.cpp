#include "TextCapture.h"

#include "CheckFileName.h"
#include "FreeNameFile.h"
#include "NewNow.h"
#include "SettingsRecord.h"
#include "TextName.h"

#include <QFileDevice>
#include <QStringEncoder>

#include <algorithm>

namespace {

const QString lineBreak = QStringLiteral("\r\n");

// Encoded a piece at a time: a long text gets no second copy in memory, and each piece is
// written while it is still in the processor's cache.
bool writeUtf8(QFileDevice &file, QStringView text)
{
    constexpr qsizetype piece = 64 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray buffer(encoder.requiredSpace(piece), Qt::Uninitialized);
    for (qsizetype at = 0; at < text.size(); at += piece) {
        const char *end = encoder.appendToBuffer(
            buffer.data(), text.sliced(at, std::min(piece, text.size() - at)));
        const qint64 length = end - buffer.constData();
        if (file.write(buffer.constData(), length) != length)
            return false;
    }
    return file.write("\r\n", 2) == 2;
}

} // namespace

TextCapture::TextCapture(const SettingsRecord &settings, CaptureClock clock, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(std::move(clock))
{ }

void TextCapture::capText(const QString &txt)
{
    if (m_settings.saveMode() == SaveMode::Manual) {
        if (m_newGathering)
            m_Text1 = txt + lineBreak;
        else
            m_Text1 += txt + lineBreak;
        emit captured();
        m_newGathering = false;
        setSaveEnabled(true);
        return;
    }
    setSaveEnabled(false);
    SaveTextFile(txt);
}

bool TextCapture::SaveTextFile(const QString &txt)
{
    const std::optional<QString> name = chooseName(txt);
    const bool written = name
        && FreeNameFile::write(m_settings.textFolder(), CheckFileName(*name),
            QStringLiteral(".txt"), [&txt](QFileDevice &file) {
                return writeUtf8(file, txt);
            }).has_value();
    if (written)
        emit captured();
    else
        emit captureFailed();
    return written;
}

void TextCapture::saveGathering()
{
    if (!SaveTextFile(m_Text1))
        return;
    m_newGathering = true;
    setSaveEnabled(false);
}

std::optional<QString> TextCapture::chooseName(const QString &txt) const
{
    switch (m_settings.textRule()) {
    case TextRule::FirstLine:
        return TextName::firstLine(txt);
    case TextRule::FirstChars:
        return TextName::firstChars(txt, m_settings.text(Setting::Text4));
    case TextRule::CaptureTime:
        break;
    }
    return NewNow(m_clock);
}

void TextCapture::setSaveEnabled(bool enabled)
{
    if (m_saveEnabled == enabled)
        return;
    m_saveEnabled = enabled;
    emit saveEnabledChanged(enabled);
}
