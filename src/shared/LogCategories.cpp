#include "shared/LogCategories.h"

Q_LOGGING_CATEGORY(lcCapture, "tolvane.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDownload, "tolvane.download", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "tolvane.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "tolvane.update", QtWarningMsg)
