#pragma once

#include "CaptureClock.h"

#include <QObject>
#include <QString>

class SettingsRecord;

// Dropped text: written at once as a .txt file in the text folder (automatic save mode), or
// gathered in Text1 and written as one file when "save" is chosen (manual save mode).
class TextCapture final : public QObject
{
    Q_OBJECT

public:
    explicit TextCapture(
        const SettingsRecord &settings, CaptureClock clock = {}, QObject *parent = nullptr);

    // The gathered texts, each followed by CR LF.
    const QString &Text1() const { return m_Text1; }
    // The next gathered text starts a new gathering.
    bool newGathering() const { return m_newGathering; }
    bool isSaveEnabled() const { return m_saveEnabled; }

    void capText(const QString &txt);

    // Writes txt and CR LF into a new file named by the text rule; false when nothing was
    // written.
    bool SaveTextFile(const QString &txt);

    // "save": writes the gathering as one file. After a failed write the gathering stays as it
    // is, to be saved again.
    void saveGathering();

signals:
    void captured();
    void captureFailed();
    void saveEnabledChanged(bool enabled);

private:
    std::optional<QString> chooseName(const QString &txt) const;
    void setSaveEnabled(bool enabled);

    const SettingsRecord &m_settings;
    CaptureClock m_clock;
    QString m_Text1;
    bool m_newGathering = true;
    bool m_saveEnabled = false;
};
