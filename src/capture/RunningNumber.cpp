#include "capture/RunningNumber.h"

#include "capture/BoxNumber.h"
#include "capture/PictureNames.h"

#include <limits>

namespace {

const QLatin1StringView section("useNumUpto");
const QLatin1StringView key("upto");

} // namespace

RunningNumber::RunningNumber(const IniFile &ini) : m_ini(ini) { }

std::optional<QString> RunningNumber::take(qsizetype width) const
{
    const QString value = Trim0(m_ini.readText(section, key, QStringLiteral("00001")));
    const std::optional<int> next = BoxNumber::toInt(BoxNumber::read(value) + 1.0,
        std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!next)
        return std::nullopt;
    // a failed write goes unnoticed: the next picture then takes the same number, and the
    // free-name rule keeps both
    m_ini.writeText(section, key, MyFormat(*next, int(width)));
    return value;
}
