#pragma once

#include <QString>

class QWidget;

// The platform's folder picker with the prompt as its title, opened at startFolder (the folder
// already set; the picker falls back to the current folder when it is empty or gone): the
// chosen folder's path in the platform's own notation, or an empty string when the user cancels.
QString BrowseForFolder(QWidget *owner, const QString &prompt, const QString &startFolder);
