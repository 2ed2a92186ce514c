#pragma once

#include "capture/CaptureClock.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class SettingsRecord;

// Dropped text: written at once as a .txt file in the text folder (automatic save mode), or
// gathered in Text1 and written as one file when "save" is chosen (manual save mode). Texts are
// held and written as the UTF-8 bytes they came as; only the part a name needs is decoded.
class TextCapture final : public QObject
{
    Q_OBJECT

public:
    explicit TextCapture(
        const SettingsRecord &settings, CaptureClock clock = {}, QObject *parent = nullptr);

    // The gathered texts, each followed by CR LF.
    QString gatheredText() const { return QString::fromUtf8(m_gathered); }
    // The next gathered text starts a new gathering.
    bool newGathering() const { return m_newGathering; }
    bool isSaveEnabled() const { return m_saveEnabled; }

    // utf8 is a dropped text's bytes. They are gathered and written as they came, even where
    // they are not UTF-8 (a name taken from them shows U+FFFD there): checking 10 MiB costs more
    // than writing it, and replacing would lose the source's own bytes.
    void capture(const QByteArray &utf8);
    void capture(const QString &txt) { capture(txt.toUtf8()); }

    // Writes the text and CR LF into a new file named by the text rule; false when nothing was
    // written.
    bool saveTextFile(const QByteArray &utf8);
    bool saveTextFile(const QString &txt) { return saveTextFile(txt.toUtf8()); }

    // "save": writes the gathering as one file. After a failed write the gathering stays as it
    // is, to be saved again.
    void saveGathering();

signals:
    void captured();
    void captureFailed();
    void saveEnabledChanged(bool enabled);

private:
    QString chooseName(const QByteArray &utf8) const;
    void setSaveEnabled(bool enabled);

    const SettingsRecord &m_settings;
    CaptureClock m_clock;
    // UTF-8
    QByteArray m_gathered;
    bool m_newGathering = true;
    bool m_saveEnabled = false;
};
