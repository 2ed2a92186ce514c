#include "PlatformChoice.h"

#include <QApplication>

// The updater window arrives with the updater's own work; until then the program starts and
// ends at once, so that the about window has something to start.
int main(int argc, char *argv[])
{
    PlatformChoice::preferXWayland();
    QApplication app(argc, argv);
    return 0;
}
