#pragma once

#include "settings/IniFile.h"

#include <optional>

// The running number of pictures named by sequential numbers, kept in set.ini under
// [useNumUpto] upto so that it goes on across runs.
class RunningNumber final
{
public:
    explicit RunningNumber(const IniFile &ini);

    // The stored number, exactly as stored ("00001" when there is none), as the next picture's
    // name. The number after it is written back at once, padded with zeros to width
    // characters. Nothing, and nothing written, when that next number does not fit 32 bits.
    std::optional<QString> take(qsizetype width) const;

private:
    IniFile m_ini;
};
