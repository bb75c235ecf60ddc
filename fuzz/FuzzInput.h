#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <limits>

// Splits one fuzz input into the values a target builds its case from:
// numbers are taken from the input's end, bytes from its front, so that a
// mutation of the one rarely shifts the other. The split is libFuzzer's
// FuzzedDataProvider's for the calls made here (the seeds are written in
// its layout), but it builds with any compiler, so the test build replays
// the seeds without clang.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    size_t remainingBytes() const { return m_size; }

    // A number in [minimum, maximum], from as few bytes of the end as the
    // range needs; the minimum once the input is used up.
    template <typename T>
    T integralInRange(T minimum, T maximum)
    {
        const uint64_t range = uint64_t(maximum) - uint64_t(minimum);
        uint64_t result = 0;
        size_t offset = 0;
        while (offset < sizeof(T) * 8 && (range >> offset) > 0 && m_size != 0) {
            --m_size;
            result = (result << 8) | m_data[m_size];
            offset += 8;
        }
        if (range != std::numeric_limits<uint64_t>::max())
            result = result % (range + 1);
        return T(uint64_t(minimum) + result);
    }

    template <typename T>
    T integral()
    {
        return integralInRange<T>(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    bool boolean() { return (integral<uint8_t>() & 1) != 0; }

    // The next `count` bytes of the front, or what is left of them.
    QByteArray bytes(size_t count)
    {
        count = count < m_size ? count : m_size;
        const QByteArray taken(reinterpret_cast<const char *>(m_data), qsizetype(count));
        advance(count);
        return taken;
    }

    // Bytes of the front up to a backslash followed by anything but a
    // second one (which stands for a backslash), at most maximum of them.
    QByteArray randomLengthBytes(size_t maximum)
    {
        QByteArray taken;
        for (size_t i = 0; i < maximum && m_size != 0; ++i) {
            char next = char(m_data[0]);
            advance(1);
            if (next == '\\' && m_size != 0) {
                next = char(m_data[0]);
                advance(1);
                if (next != '\\')
                    break;
            }
            taken += next;
        }
        return taken;
    }

    QByteArray remainingBytesOfFront() { return bytes(m_size); }

private:
    void advance(size_t count)
    {
        m_data += count;
        m_size -= count;
    }

    const uint8_t *m_data;
    size_t m_size;
};
