#pragma once

#include <QLoggingCategory>

// One category per subsystem. Warnings, one for each failure, reach standard error by default;
// info is off until asked for, as in QT_LOGGING_RULES="tolvane.*.info=true", and
// QT_LOGGING_RULES="tolvane.*=false" silences them all.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcDownload)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

namespace LogCategories {

// Every message of the program reaches the log with its control and direction characters made
// visible (ServerText::visible), so that no text from the network can steer the terminal that
// shows standard error or forge a line of its own. Installed once, at the start.
void writeVisibly();

} // namespace LogCategories
