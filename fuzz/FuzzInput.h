#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

// Cuts one fuzzer input into the arguments of a call: small numbers first, then texts each
// ended by a zero byte, the last one taking whatever is left. Running out gives zeros and
// empty texts, so every input is a valid call.
class FuzzInput final
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(reinterpret_cast<const char *>(data)), m_size(size)
    { }

    template <typename Number>
    Number number()
    {
        Number value{};
        const std::size_t taken = std::min(sizeof value, m_size - m_at);
        std::memcpy(&value, m_data + m_at, taken);
        m_at += taken;
        return value;
    }

    QByteArray bytesUpToZero()
    {
        const void *zero = std::memchr(m_data + m_at, 0, m_size - m_at);
        const std::size_t end
            = zero ? std::size_t(static_cast<const char *>(zero) - m_data) : m_size;
        const QByteArray bytes(m_data + m_at, qsizetype(end - m_at));
        m_at = zero ? end + 1 : end;
        return bytes;
    }

    QString textUpToZero() { return QString::fromUtf8(bytesUpToZero()); }

    QByteArray rest()
    {
        const QByteArray bytes(m_data + m_at, qsizetype(m_size - m_at));
        m_at = m_size;
        return bytes;
    }

private:
    const char *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A property the code must hold: report the input and stop, so that libFuzzer keeps it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            qFatal("fuzz check failed: %s (%s:%d)", #condition, __FILE__, __LINE__);               \
        }                                                                                          \
    } while (false)
