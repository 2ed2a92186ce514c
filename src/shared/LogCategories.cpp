/*
 * Sends each log message through one handler that rewrites its text, then passes it to the handler
 * installed before.
 */
#include "shared/LogCategories.h"

#include "shared/ServerText.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcCapture, "tolvane.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDownload, "tolvane.download", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "tolvane.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "tolvane.update", QtWarningMsg)

namespace LogCategories {

namespace {

QtMessageHandler previousHandler = nullptr;

void writeVisible(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString shown = ServerText::visible(message);
    if (previousHandler) {
        previousHandler(type, context, shown);
        return;
    }
    // Reached when no earlier handler is known, as when another thread logs before writeVisibly()
    // has stored it.
    std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, shown)));
}

} // namespace

void writeVisibly()
{
    // A second call would make writeVisible its own predecessor and recurse endlessly.
    previousHandler = qInstallMessageHandler(&writeVisible);
}

} // namespace LogCategories
