#pragma once

#include "settings/IniFile.h"
#include "settings/Setting.h"

class QWidget;
class SettingsRecord;

// Moves the settings record and the floating window's place between set.ini and the running
// program. Keys missing from the file keep the live value, except the capture kind and the two
// folders, which fall back to their built-in values.
class SettingsStore final
{
public:
    struct BuiltInFolders
    {
        QString text;
        QString pictures;
    };

    SettingsStore(const IniFile &ini, SettingsRecord &record, BuiltInFolders folders);

    // Loads every setting and moves the window to its stored place, or as little from it as
    // brings the whole window onto a screen.
    void load(QWidget *window);

    // Writes the window's place, Top first, and every setting. False when a key could not be
    // written.
    bool save(const QWidget *window);

    // " 1234" for a number that is not negative, "-1234" for one that is.
    static QString placeText(int twips);

    // The user's documents and pictures folders.
    static BuiltInFolders standardFolders();

private:
    void loadSetting(Setting setting, const IniFile::Values &values);

    IniFile m_ini;
    SettingsRecord &m_record;
    BuiltInFolders m_folders;
};
