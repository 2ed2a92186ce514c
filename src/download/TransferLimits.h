#pragma once

#include "shared/LowSpeed.h"

#include <QtGlobal>

#include <chrono>

// What a picture download may take: a server that sends without end, announces more than a
// picture needs or trickles its bytes is cut off, and the transfer fails.
struct TransferLimits
{
    // far beyond any picture that a browser shows
    qint64 maxBytes = qint64(1) << 30;
    // free space that the download leaves on the file system of the target folder
    qint64 freeSpaceMargin = qint64(256) << 20;
    // the low-speed rule that the updater's downloads and fetches share
    qint64 lowSpeedBytesPerSecond = LowSpeedRule{}.bytesPerSecond;
    std::chrono::milliseconds lowSpeedTime = LowSpeedRule{}.period;
    // a transfer that keeps just above the lowest speed still ends within this time
    std::chrono::milliseconds maxDuration = std::chrono::minutes(10);
};
