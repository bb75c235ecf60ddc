#include "AlertSoundSynthesizer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AlertSoundSynthesizer {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

struct Strike
{
    double onset;
    double frequency;
    double gain;
};

double strikes(const Strike (&sequence)[3], double t)
{
    double sum = 0;
    for (const Strike &strike : sequence) {
        const double u = t - strike.onset;
        if (u < 0)
            continue;
        sum += strike.gain
            * (std::sin(twoPi * strike.frequency * u) + 0.2 * std::sin(twoPi * 2.02 * strike.frequency * u))
            * std::exp(-4.3 * u);
    }
    return sum;
}

constexpr Strike calendarStrikes[3] = {{0, 660, 0.38}, {0.22, 880, 0.30}, {0.48, 990, 0.22}};
constexpr Strike chimeStrikes[3] = {{0, 523.25, 0.28}, {0.18, 783.99, 0.30}, {0.38, 1046.5, 0.20}};

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

double soft(double t)
{
    const double attack = std::min(t / 0.18, 1.0);
    const double release = clamp01((1.8 - t) / 0.85);
    return (0.18 * std::sin(twoPi * 392 * t) + 0.08 * std::sin(twoPi * 588 * t)) * attack * release;
}

double ocean(double t, int index, double duration)
{
    const double i = double(index);
    const double y = std::sin(12.9898 * i) * 43758.5453;
    const double noise = 2.0 * (y - std::floor(y)) - 1.0;
    const double bed = 0.1 * noise + 0.12 * std::sin(twoPi * 96 * t)
        + 0.08 * std::sin(twoPi * 164 * t + 0.4 * std::sin(2.3 * t));
    const double swell = 0.55 + 0.45 * std::sin(twoPi * 0.42 * t);
    const double envelope = std::min(t / 0.9, 1.0) * clamp01((duration - t) / 0.8);
    return bed * swell * envelope;
}

void appendLittleEndian32(QByteArray &bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void appendLittleEndian16(QByteArray &bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

} // namespace

double length(const QString &name)
{
    if (name == u"calendar" || name == u"chime" || name == u"digital")
        return 1.35;
    if (name == u"soft")
        return 1.8;
    if (name == u"birds")
        return 2.2;
    return 3.0;
}

int sampleCount(const QString &name)
{
    return int(std::floor(double(sampleRate) * length(name)));
}

double volume(const QString &name)
{
    if (name == u"birds")
        return 0.54;
    if (name == u"calendar")
        return 0.52;
    return 0.62;
}

double digitalSample(double t)
{
    struct Beep
    {
        double start, length, frequency, level;
    };
    static constexpr Beep beeps[3] = {{0, 0.12, 880, 0.22}, {0.18, 0.12, 1174.66, 0.20}, {0.36, 0.16, 1567.98, 0.18}};
    double sum = 0;
    for (const Beep &beep : beeps) {
        const double u = t - beep.start;
        if (u < 0 || u > beep.length)
            continue;
        const double sign = std::sin(twoPi * beep.frequency * u) >= 0 ? 1.0 : -1.0;
        sum += sign * beep.level * std::min(u / 0.018, 1.0) * std::min((beep.length - u) / 0.035, 1.0);
    }
    return sum;
}

double birdSample(double t)
{
    struct Chirp
    {
        double start, length, from, to, gain;
    };
    static constexpr Chirp chirps[5] = {{0.08, 0.24, 1320, 2550, 0.46},
                                        {0.38, 0.18, 1760, 3050, 0.38},
                                        {0.82, 0.28, 1220, 2750, 0.42},
                                        {1.20, 0.22, 1580, 3300, 0.34},
                                        {1.58, 0.30, 1280, 2920, 0.38}};
    double sum = 0;
    for (const Chirp &chirp : chirps) {
        const double u = t - chirp.start;
        if (u < 0 || u > chirp.length)
            continue;
        const double k = (chirp.to - chirp.from) / (2 * chirp.length);
        sum += chirp.gain * std::sin(twoPi * (chirp.from * u + k * u * u))
            * std::sin(std::numbers::pi * u / chirp.length);
    }
    return sum;
}

double rawValue(const QString &name, double t, int index)
{
    if (name == u"calendar")
        return strikes(calendarStrikes, t);
    if (name == u"chime")
        return strikes(chimeStrikes, t);
    if (name == u"soft")
        return soft(t);
    if (name == u"digital")
        return digitalSample(t);
    if (name == u"birds")
        return birdSample(t);
    return ocean(t, index, length(name));
}

qint16 toSample(double value)
{
    if (value >= 1)
        return 32767;
    return qint16(std::trunc(std::max(value, -1.0) * 32767));
}

QByteArray wavData(const QString &name)
{
    const quint32 count = quint32(sampleCount(name));
    const quint32 dataSize = count * 2;
    QByteArray bytes;
    bytes.reserve(int(44 + dataSize));
    bytes.append("RIFF", 4);
    appendLittleEndian32(bytes, 36 + dataSize);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    appendLittleEndian32(bytes, 16);
    appendLittleEndian16(bytes, 1);
    appendLittleEndian16(bytes, 1);
    appendLittleEndian32(bytes, sampleRate);
    appendLittleEndian32(bytes, sampleRate * 2);
    appendLittleEndian16(bytes, 2);
    appendLittleEndian16(bytes, 16);
    bytes.append("data", 4);
    appendLittleEndian32(bytes, dataSize);
    for (quint32 i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        appendLittleEndian16(bytes, quint16(toSample(rawValue(name, t, int(i)))));
    }
    return bytes;
}

} // namespace AlertSoundSynthesizer
