#include "app/DownloadHandOff.h"
#include "app/MenuWindows.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignal.h"
#include "capture/FloatingWindow.h"
#include "settings/IniLocation.h"
#include "shared/CommandLine.h"
#include "shared/LogCategories.h"
#include "shared/PlatformChoice.h"
#include "shared/ProgramIcon.h"
#include "shared/Translation.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    PlatformChoice::preferXWayland();
    if (const std::optional<int> exitCode
        = CommandLine::handle(argc, argv, QStringLiteral("tolvane-download"),
            QT_TRANSLATE_NOOP("CommandLine",
                "Keeps a small window above all others; texts and pictures dragged "
                "onto it become files.")))
        return *exitCode;
    QApplication app(argc, argv);
    LogCategories::writeVisibly();
    Translation::install();
    QApplication::setApplicationName(QStringLiteral("Tolvane Download"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));
    // lets the desktop match the window to its menu entry and icon
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvane-download"));
    // The floating window is a tool window, which Qt does not count: closing the folder picker,
    // a message box or the about window would otherwise end the program. It ends by "exit", a
    // close of the floating window answered Yes, or the session's end.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
        SingleInstance::nameForDisplay());
    if (!instance.claim())
        return 0;

    FloatingWindow floatingWindow(chooseIniPath(), SettingsStore::standardFolders());
    ProgramIcon::applyOncePainted(floatingWindow);
    DownloadHandOff downloads(floatingWindow);
    MenuWindows menuWindows(floatingWindow);
    TerminationSignal sessionEnd;
    QObject::connect(
        &sessionEnd, &TerminationSignal::received, &floatingWindow, &FloatingWindow::endSession);
    QObject::connect(
        &instance, &SingleInstance::showRequested, &floatingWindow, &FloatingWindow::comeForward);
    floatingWindow.show();
    return app.exec();
}
