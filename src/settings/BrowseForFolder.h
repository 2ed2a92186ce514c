#pragma once

#include <QString>

#include <functional>

// The platform's folder picker with the prompt as its title, opened at startFolder (the folder
// already set; the picker falls back to the current folder when it is empty or gone), without
// an owner. It returns at once; chosen hears the chosen folder's path in the platform's own
// notation, or an empty string when the user cancels.
void BrowseForFolder(const QString &prompt, const QString &startFolder,
    std::function<void(const QString &folder)> chosen);
