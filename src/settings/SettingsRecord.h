#pragma once

#include "settings/Setting.h"

#include <QObject>
#include <QString>

#include <array>

// The live settings of the running program. The settings dialog edits it in place and every
// other part reads the value it needs at the moment of use, so an edit acts at once.
// A new record holds the dialog's built-in values.
class SettingsRecord final : public QObject
{
    Q_OBJECT

public:
    explicit SettingsRecord(QObject *parent = nullptr);

    // Text settings (Text1 to Text6).
    QString text(Setting setting) const;
    void setText(Setting setting, const QString &text);

    // Option codes (CapType, PicRule, Max, TextNameRule, Save).
    int code(Setting setting) const;
    void setCode(Setting setting, int code);

    CaptureKind captureKind() const { return CaptureKind(code(Setting::CaptureKind)); }
    PictureRule pictureRule() const { return PictureRule(code(Setting::PictureRule)); }
    TextRule textRule() const { return TextRule(code(Setting::TextRule)); }
    SaveMode saveMode() const { return SaveMode(code(Setting::SaveMode)); }

    // The text and picture folders as typed, or the built-in folder for one that is empty or
    // relative (which would put captures into "/" or wherever the program was started), with a
    // log line at each use.
    QString textFolder() const { return usableFolder(Setting::TextFolder, m_builtInTextFolder); }
    QString pictureFolder() const
    {
        return usableFolder(Setting::PictureFolder, m_builtInPictureFolder);
    }
    void setBuiltInFolders(const QString &textFolder, const QString &pictureFolder);

signals:
    void changed(Setting setting);

private:
    QString usableFolder(Setting setting, const QString &builtIn) const;

    QString m_builtInTextFolder;
    QString m_builtInPictureFolder;
    // option codes are kept as their digit text, the way set.ini holds them
    std::array<QString, settingCount> m_values;
};
