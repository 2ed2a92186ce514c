#pragma once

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
    // a transfer that receives less than this much a second on average over lowSpeedTime
    // fails, as curl's --speed-limit and --speed-time have it
    qint64 lowSpeedBytesPerSecond = 1024;
    std::chrono::milliseconds lowSpeedTime = std::chrono::seconds(30);
    // a transfer that keeps just above the lowest speed still ends within this time
    std::chrono::milliseconds maxDuration = std::chrono::minutes(10);
};
