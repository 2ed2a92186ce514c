#include "RealDisplay.h"

namespace RealDisplay {

QString name()
{
    return qEnvironmentVariable("TOLVANE_XVFB_DISPLAY");
}

QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QString programFolder()
{
    return qEnvironmentVariable("TOLVANE_BIN_DIR");
}

} // namespace RealDisplay
