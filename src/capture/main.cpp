#include "DownloadHandOff.h"
#include "IniLocation.h"
#include "MainFRm.h"
#include "TerminationSignal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane Download"));
    QApplication::setOrganizationName(QStringLiteral("Tolvane"));

    MainFRm floatingWindow(chooseIniPath(), SettingsStore::standardFolders());
    DownloadHandOff downloads(floatingWindow);
    TerminationSignal sessionEnd;
    QObject::connect(
        &sessionEnd, &TerminationSignal::received, &floatingWindow, &MainFRm::endSession);
    floatingWindow.show();
    return app.exec();
}
