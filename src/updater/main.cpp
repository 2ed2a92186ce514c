#include "shared/CommandLine.h"
#include "shared/LogCategories.h"
#include "shared/PlatformChoice.h"
#include "shared/ProgramIcon.h"
#include "shared/Translation.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PlatformChoice::preferXWayland();
    if (const std::optional<int> exitCode
        = CommandLine::handle(argc, argv, QStringLiteral("kestrup"),
            QT_TRANSLATE_NOOP("CommandLine",
                "Downloads the newest Tolvane Download from the maker's web site and "
                "starts it when its signature checks out.")))
        return *exitCode;
    QApplication app(argc, argv);
    LogCategories::writeVisibly();
    Translation::install();
    ProgramIcon::apply();
    auto *window = new UpdaterWindow(UpdaterWindow::Dependencies::real());
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    window->show();
    return app.exec();
}
