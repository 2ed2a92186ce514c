#pragma once

#include "settings/IniFile.h"

#include <optional>

// The running number of pictures named by sequential numbers, kept in set.ini under
// [useNumUpto] upto so that it goes on across runs.
//
// Each durable rewrite of set.ini costs more than a small picture's own write, so the stored
// number runs ahead: one write reserves the next hundred numbers, and the number after the last
// one handed out is written back when the object ends. A crash or power cut may therefore skip
// up to a hundred numbers, but never hands out one again. The file is read at every take, so a
// number changed by hand in the meantime is followed.
class RunningNumber final
{
public:
    explicit RunningNumber(const IniFile &ini);
    ~RunningNumber();

    RunningNumber(const RunningNumber &) = delete;
    RunningNumber &operator=(const RunningNumber &) = delete;

    // The stored number, exactly as stored ("00001" when there is none), as the next picture's
    // name; within a reservation, the number after the last one taken, padded with zeros to the
    // width the last take asked for. Nothing, and nothing written, when the number after it does
    // not fit 32 bits.
    std::optional<QString> take(qsizetype width);

private:
    // What this object last wrote, and what it hands out next while the file still holds it.
    struct Reservation
    {
        QString stored;
        int end = 0;
        int next = 0;
        QString nextName;
    };

    IniFile m_ini;
    std::optional<Reservation> m_reservation;
};
