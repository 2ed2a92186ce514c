#include "shared/CommandLine.h"
#include "shared/LogCategories.h"
#include "shared/PlatformChoice.h"
#include "shared/ProgramIcon.h"
#include "shared/Translation.h"
#include "updater/UpdaterWindow.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // The download arrives in chunks of a few hundred KiB. glibc would map each such block
    // afresh and unmap it once freed, so that every page of a large download cost a fault and a
    // clearing; kept in the heap, the blocks are reused. The heap stays as small as the chunks in
    // flight.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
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
