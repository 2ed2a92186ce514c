#pragma once

#include <QString>

// A byte count as a short text with a unit, three significant digits from a kilobyte on:
// "512 bytes", "1.50 KB", "12.3 MB", "2.00 GB". Digits are cut, not rounded up, so a count
// just below a unit never reads as that unit. Negative counts give an empty text.
QString FormatByteSize(qint64 count);
