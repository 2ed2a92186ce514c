#pragma once

#include <QLoggingCategory>

// One category per subsystem. Warnings, one for each failure, reach standard error by default;
// info is off until asked for, as in QT_LOGGING_RULES="tolvane.*.info=true", and
// QT_LOGGING_RULES="tolvane.*=false" silences them all.
Q_DECLARE_LOGGING_CATEGORY(lcCapture)
Q_DECLARE_LOGGING_CATEGORY(lcDownload)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
