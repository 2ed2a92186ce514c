#include "settings/SettingsRecord.h"

SettingsRecord::SettingsRecord(QObject *parent) : QObject(parent)
{
    setCode(Setting::CapType, int(CaptureKind::Text));
    setCode(Setting::PicRule, int(PictureRule::CaptureTime));
    setText(Setting::Text2, QStringLiteral("00001"));
    setText(Setting::Text3, QStringLiteral("99999"));
    setCode(Setting::Max, int(OverflowChoice::Ask));
    setText(Setting::Text5, QStringLiteral("7"));
    setText(Setting::Text4, QStringLiteral("10"));
    setCode(Setting::TextNameRule, int(TextRule::CaptureTime));
    setCode(Setting::Save, int(SaveMode::Automatic));
}

QString SettingsRecord::text(Setting setting) const
{
    return m_values[std::size_t(setting)];
}

void SettingsRecord::setText(Setting setting, const QString &text)
{
    QString &value = m_values[std::size_t(setting)];
    if (value == text)
        return;
    value = text;
    emit changed(setting);
}

int SettingsRecord::code(Setting setting) const
{
    return text(setting).toInt();
}

void SettingsRecord::setCode(Setting setting, int code)
{
    setText(setting, QString::number(code));
}
