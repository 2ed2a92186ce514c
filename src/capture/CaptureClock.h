#pragma once

#include <QDateTime>
#include <QLocale>

#include <functional>

// Where capture-time names take the time and the user's regional formats from. Both are asked
// at every capture, so a change of the regional settings acts on the next name.
struct CaptureClock
{
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    std::function<QLocale()> locale = [] { return QLocale::system(); };
};
