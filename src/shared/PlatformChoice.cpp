/*
 * Decides from three environment variables and stores the answer in the one Qt reads when the
 * application is created.
 */
#include "shared/PlatformChoice.h"

#include <QtGlobal>

namespace PlatformChoice {

QByteArray platformFor(
    const QByteArray &waylandDisplay, const QByteArray &display, const QByteArray &qpaPlatform)
{
    // Unset and empty variables count alike, as qgetenv returns an empty array for both.
    if (waylandDisplay.isEmpty() || display.isEmpty() || !qpaPlatform.isEmpty())
        return {};
    return QByteArrayLiteral("xcb");
}

void preferXWayland()
{
    const QByteArray platform
        = platformFor(qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"), qgetenv("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace PlatformChoice
