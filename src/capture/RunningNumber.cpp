#include "capture/RunningNumber.h"

#include "capture/BoxNumber.h"
#include "capture/PictureNames.h"

#include <limits>

namespace {

const QLatin1StringView section("useNumUpto");
const QLatin1StringView key("upto");

// numbers reserved by one durable write
constexpr int reserved = 100;

} // namespace

RunningNumber::RunningNumber(const IniFile &ini) : m_ini(ini) { }

RunningNumber::~RunningNumber()
{
    // give back what was reserved and not used, unless the number was changed since
    if (m_reservation && m_ini.readText(section, key, QString()) == m_reservation->stored)
        m_ini.writeText(section, key, m_reservation->nextName);
}

std::optional<QString> RunningNumber::take(qsizetype width)
{
    const QString stored = Trim0(m_ini.readText(section, key, QStringLiteral("00001")));
    const bool reserving = m_reservation && stored == m_reservation->stored;
    const QString name = reserving ? m_reservation->nextName : stored;
    const double number = reserving ? double(m_reservation->next) : BoxNumber::read(stored);
    const std::optional<int> next = BoxNumber::toInt(
        number + 1.0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!next)
        return std::nullopt;

    if (!reserving || *next > m_reservation->end) {
        const int end = *next > std::numeric_limits<int>::max() - (reserved - 1)
            ? std::numeric_limits<int>::max()
            : *next + (reserved - 1);
        const QString endName = MyFormat(end, int(width));
        // a failed write goes unnoticed: the next picture then takes the same number, and the
        // free-name rule keeps both
        if (m_ini.writeText(section, key, endName))
            m_reservation = Reservation{ endName, end, *next, {} };
        else
            m_reservation.reset();
    }
    if (m_reservation) {
        m_reservation->next = *next;
        m_reservation->nextName = MyFormat(*next, int(width));
    }
    return name;
}
