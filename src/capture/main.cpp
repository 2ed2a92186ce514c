/*
 * Sets up the application, shows the floating window with its download hand-off, and runs the
 * event loop; a SIGTERM reaches the window as endSession().
 */
#include "DownloadHandOff.h"
#include "IniLocation.h"
#include "MainFRm.h"
#include "PlatformChoice.h"
#include "ProgramIcon.h"
#include "TerminationSignal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Has to come before QApplication, whose constructor loads the platform plugin.
    PlatformChoice::preferXWayland();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane Download"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    // lets the desktop match the window to its menu entry and icon
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-download"));
    ProgramIcon::apply();

    MainFRm floatingWindow(chooseIniPath(), SettingsStore::standardFolders());
    // Its parent is a stack object too: declared later, it is destroyed first and leaves the
    // parent's children, so it is not deleted twice.
    DownloadHandOff downloads(floatingWindow);
    TerminationSignal sessionEnd;
    QObject::connect(
        &sessionEnd, &TerminationSignal::received, &floatingWindow, &MainFRm::endSession);
    floatingWindow.show();
    return app.exec();
}
