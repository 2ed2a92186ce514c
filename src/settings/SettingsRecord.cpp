/*
 * Keeps each setting as text in one array indexed by the enum, with option codes turned into
 * digits on the way in and back on the way out. Each write passes through setText, which signals
 * only a real change. The folder getters can fall back on the built-in folders, so
 * setBuiltInFolders has to run before they are used.
 */
#include "settings/SettingsRecord.h"

#include "shared/LogCategories.h"

#include <QDir>

SettingsRecord::SettingsRecord(QObject *parent) : QObject(parent)
{
    setCode(Setting::CaptureKind, int(CaptureKind::Text));
    setCode(Setting::PictureRule, int(PictureRule::CaptureTime));
    setText(Setting::RunningNumberStart, QStringLiteral("00001"));
    setText(Setting::RunningNumberLast, QStringLiteral("99999"));
    setCode(Setting::Overflow, int(OverflowChoice::Ask));
    setText(Setting::RandomNameLength, QStringLiteral("7"));
    setText(Setting::FirstCharsCount, QStringLiteral("10"));
    setCode(Setting::TextRule, int(TextRule::CaptureTime));
    setCode(Setting::SaveMode, int(SaveMode::Automatic));
}

QString SettingsRecord::text(Setting setting) const
{
    return m_values[std::size_t(setting)];
}

void SettingsRecord::setText(Setting setting, const QString &text)
{
    QString &value = m_values[std::size_t(setting)];
    // Ends the round trip with a bound control, which sets the same text again when the signal
    // refreshes it.
    if (value == text)
        return;
    value = text;
    emit changed(setting);
}

int SettingsRecord::code(Setting setting) const
{
    // Text that is no number gives 0, a code none of the option enums uses.
    return text(setting).toInt();
}

void SettingsRecord::setCode(Setting setting, int code)
{
    setText(setting, QString::number(code));
}

void SettingsRecord::setBuiltInFolders(const QString &textFolder, const QString &pictureFolder)
{
    m_builtInTextFolder = textFolder;
    m_builtInPictureFolder = pictureFolder;
}

QString SettingsRecord::usableFolder(Setting setting, const QString &builtIn) const
{
    const QString folder = text(setting);
    if (!folder.isEmpty() && !QDir::isRelativePath(folder))
        return folder;
    const SettingKey &key = settingKey(setting);
    qCWarning(lcSettings).noquote().nospace()
        << "the folder \"" << folder << "\" of [" << key.section << "] " << key.key
        << " is empty or relative; " << builtIn << " is used";
    return builtIn;
}
