#include "IniLocation.h"
#include "MainFRm.h"
#include "PlatformChoice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PlatformChoice::preferXWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane Download"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));

    MainFRm floatingWindow(chooseIniPath(), SettingsStore::standardFolders());
    floatingWindow.show();
    return app.exec();
}
