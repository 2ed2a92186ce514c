#pragma once

#include <QtGlobal>

#include <functional>

// Runs the work in a child process whose files cannot grow beyond limit bytes, as on a full
// disk (SIGXFSZ ignored, so a write fails instead of ending the child), and gives the child's
// exit code, which is what the work returned; -1 when the child could not run or died.
int exitCodeUnderFileSizeLimit(qint64 limit, const std::function<int()> &work);
