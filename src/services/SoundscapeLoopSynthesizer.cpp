#include "SoundscapeLoopSynthesizer.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace SoundscapeLoopSynthesizer {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int rate = sampleRate;
constexpr int crossfadeLength = rate;  // one second
constexpr int seamSearchLength = 2000; // where the cut may fall, before the nominal end

// xorshift64*: small, fast and the same everywhere.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    double unit() // [0, 1)
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return double((m_state * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
    }
    double between(double low, double high) { return low + (high - low) * unit(); }
    double noise() { return between(-1.0, 1.0); }

private:
    quint64 m_state;
};

class LowPass
{
public:
    explicit LowPass(double cutoff) : m_a(1.0 - std::exp(-2.0 * pi * cutoff / rate)) {}
    double operator()(double x) { return m_y += m_a * (x - m_y); }

private:
    double m_a;
    double m_y = 0;
};

class HighPass
{
public:
    explicit HighPass(double cutoff) : m_low(cutoff) {}
    double operator()(double x) { return x - m_low(x); }

private:
    LowPass m_low;
};

// Constant-peak band-pass biquad.
class BandPass
{
public:
    BandPass(double centre, double q)
    {
        const double w = 2.0 * pi * centre / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        m_b0 = alpha / a0;
        m_b2 = -alpha / a0;
        m_a1 = -2.0 * std::cos(w) / a0;
        m_a2 = (1.0 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = m_b0 * x + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_b0 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_x1 = 0, m_x2 = 0, m_y1 = 0, m_y2 = 0;
};

// Pink noise (Paul Kellet's economy filter).
class PinkNoise
{
public:
    explicit PinkNoise(Random &random) : m_random(random) {}
    double operator()()
    {
        const double white = m_random.noise();
        m_b0 = 0.99765 * m_b0 + white * 0.0990460;
        m_b1 = 0.96300 * m_b1 + white * 0.2965164;
        m_b2 = 0.57000 * m_b2 + white * 1.0526913;
        return (m_b0 + m_b1 + m_b2 + white * 0.1848) * 0.25;
    }

private:
    Random &m_random;
    double m_b0 = 0, m_b1 = 0, m_b2 = 0;
};

// Brown noise: integrated white noise that leaks back to zero.
class BrownNoise
{
public:
    explicit BrownNoise(Random &random) : m_random(random) {}
    double operator()()
    {
        m_y = 0.995 * m_y + 0.06 * m_random.noise();
        return m_y;
    }

private:
    Random &m_random;
    double m_y = 0;
};

// A gain that drifts smoothly between random levels, changesPerSecond
// times a second, within low and high.
class Wander
{
public:
    Wander(Random &random, double changesPerSecond, double low, double high)
        : m_random(random), m_step(std::max(1, int(rate / changesPerSecond))), m_low(low), m_high(high),
          m_from(random.between(low, high)), m_to(random.between(low, high))
    {
    }
    double operator()()
    {
        if (m_position >= m_step) {
            m_from = m_to;
            m_to = m_random.between(m_low, m_high);
            m_position = 0;
        }
        const double t = double(m_position++) / m_step;
        return m_from + (m_to - m_from) * (0.5 - 0.5 * std::cos(pi * t));
    }

private:
    Random &m_random;
    int m_step;
    double m_low;
    double m_high;
    double m_from;
    double m_to;
    int m_position = 0;
};

void addTone(std::vector<double> &buffer, int start, int length, double amplitude,
             const std::function<double(double)> &frequencyAt, const std::function<double(double)> &envelopeAt,
             double secondHarmonic = 0.0)
{
    double phase = 0;
    for (int i = 0; i < length && start + i < int(buffer.size()); ++i) {
        if (start + i < 0)
            continue;
        const double t = double(i) / double(length);
        phase += 2.0 * pi * frequencyAt(t) / rate;
        const double tone = std::sin(phase) + secondHarmonic * std::sin(2.0 * phase);
        buffer[size_t(start + i)] += amplitude * envelopeAt(t) * tone;
    }
}

double bell(double t)
{
    const double s = std::sin(pi * t);
    return s * s;
}

// A struck decay: quick rise, exponential fall.
double struck(double t)
{
    return std::min(1.0, t * 40.0) * std::exp(-6.0 * t);
}

std::vector<double> ocean(int length)
{
    Random random(0x0CEA17);
    BrownNoise rumbleSource(random);
    LowPass rumbleFilter(450);
    BandPass foamFilter(2200, 0.6);
    PinkNoise bedSource(random);
    LowPass bedFilter(900);
    constexpr double wavePeriod = 8.0; // three waves per loop
    const double waveHeights[3] = {0.85, 1.0, 0.92};

    std::vector<double> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double seconds = double(i) / rate;
        const double wave = seconds / wavePeriod;
        const double p = wave - std::floor(wave);
        const double height = waveHeights[int(std::floor(wave)) % 3];
        // A slow swell that breaks and then washes out.
        const double swell = std::pow(0.5 - 0.5 * std::cos(2.0 * pi * std::pow(p, 0.8)), 2.0) * height;
        const double wash = std::pow(swell, 3.0);
        out[size_t(i)] = rumbleFilter(rumbleSource()) * (0.35 + 0.9 * swell) + foamFilter(random.noise()) * 0.55 * wash
            + bedFilter(bedSource()) * 0.12;
    }
    return out;
}

std::vector<double> rain(int length)
{
    Random random(0x4A1E);
    PinkNoise hissSource(random);
    HighPass hissHigh(700);
    LowPass hissLow(7000);
    BrownNoise rumbleSource(random);
    LowPass rumbleFilter(180);
    Wander intensity(random, 0.6, 0.8, 1.15);

    std::vector<double> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out[size_t(i)] = hissLow(hissHigh(hissSource())) * 0.55 * intensity() + rumbleFilter(rumbleSource()) * 0.25;

    // Drops on leaves and the ground.
    for (double at = random.between(0, 0.03) * rate; at < length; at += random.between(0.004, 0.05) * rate) {
        const double frequency = random.between(1800, 5200);
        const int duration = int(random.between(0.006, 0.03) * rate);
        const double amplitude = random.between(0.02, 0.16);
        addTone(out, int(at), duration, amplitude, [frequency](double t) { return frequency * (1.0 - 0.15 * t); },
                struck);
    }
    return out;
}

std::vector<double> stream(int length)
{
    Random random(0x5743EA);
    const double centres[4] = {320, 720, 1500, 3100};
    std::vector<BandPass> bands;
    std::vector<Wander> gains;
    for (double centre : centres) {
        bands.emplace_back(centre, 1.4);
        gains.emplace_back(random, 4.0, 0.1, 1.0);
    }
    PinkNoise source(random);

    std::vector<double> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const double noise = source();
        double sample = 0;
        for (size_t band = 0; band < bands.size(); ++band)
            sample += bands[band](noise) * gains[band]() * (band == 0 ? 1.3 : 1.0);
        out[size_t(i)] = sample;
    }

    // Bubbles: short rising tones.
    for (double at = random.between(0, 0.1) * rate; at < length; at += random.between(0.02, 0.16) * rate) {
        const double start = random.between(380, 1300);
        const double rise = random.between(1.3, 1.8);
        const int duration = int(random.between(0.015, 0.045) * rate);
        const double amplitude = random.between(0.03, 0.1);
        addTone(out, int(at), duration, amplitude,
                [start, rise](double t) { return start * (1.0 + (rise - 1.0) * t); }, struck);
    }
    return out;
}

std::vector<double> forestBirds(int length)
{
    Random random(0xB14D5);
    PinkNoise leavesSource(random);
    LowPass leavesFilter(1100);
    Wander breeze(random, 0.3, 0.4, 1.0);

    std::vector<double> out(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        out[size_t(i)] = leavesFilter(leavesSource()) * 0.22 * breeze();

    for (double at = random.between(0.2, 0.8) * rate; at < length; at += random.between(1.1, 3.2) * rate) {
        const double distance = random.between(0.25, 1.0);
        const int species = int(random.unit() * 3);
        int cursor = int(at);
        if (species == 0) {
            // A run of quick upward chirps.
            const int notes = 3 + int(random.unit() * 4);
            const double low = random.between(2600, 3200);
            for (int note = 0; note < notes; ++note) {
                const int duration = int(random.between(0.05, 0.1) * rate);
                addTone(out, cursor, duration, 0.35 * distance, [low](double t) { return low + 1400 * t; }, bell, 0.15);
                cursor += duration + int(random.between(0.04, 0.09) * rate);
            }
        } else if (species == 1) {
            // A warble.
            const int duration = int(random.between(0.4, 0.75) * rate);
            const double centre = random.between(3000, 3600);
            const double trill = random.between(18, 30);
            addTone(out, cursor, duration, 0.3 * distance,
                    [centre, trill, duration](double t) {
                        return centre + 550 * std::sin(2.0 * pi * trill * t * duration / rate) + 300 * t;
                    },
                    bell, 0.2);
        } else {
            // A two-note whistle, high then low.
            const double high = random.between(2100, 2600);
            for (double frequency : {high, high * 0.8}) {
                const int duration = int(random.between(0.16, 0.24) * rate);
                addTone(out, cursor, duration, 0.32 * distance, [frequency](double) { return frequency; }, bell, 0.1);
                cursor += duration + int(0.07 * rate);
            }
        }
    }
    return out;
}

// Crossfades the material past the loop's end into its start and cuts the
// loop where one sample leads into the next most smoothly.
std::vector<qint16> seamless(const std::vector<double> &source, int nominalLength)
{
    int length = nominalLength;
    double smallestStep = INFINITY;
    for (int candidate = nominalLength - seamSearchLength; candidate <= nominalLength; ++candidate) {
        const double step = std::abs(source[size_t(candidate)] - source[size_t(candidate - 1)]);
        if (step < smallestStep) {
            smallestStep = step;
            length = candidate;
        }
    }

    std::vector<double> loop(source.begin(), source.begin() + length);
    for (int i = 0; i < crossfadeLength; ++i) {
        // Equal power: the two halves are unrelated noise.
        const double angle = 0.5 * pi * double(i) / crossfadeLength;
        loop[size_t(i)] = source[size_t(i)] * std::sin(angle) + source[size_t(length + i)] * std::cos(angle);
    }

    double sumOfSquares = 0;
    double peak = 0;
    for (double sample : loop) {
        sumOfSquares += sample * sample;
        peak = std::max(peak, std::abs(sample));
    }
    const double rms = std::sqrt(sumOfSquares / double(loop.size()));
    const double gain = std::min(rms > 0 ? 0.12 / rms : 1.0, peak > 0 ? 0.89 / peak : 1.0);

    std::vector<qint16> result(loop.size());
    for (size_t i = 0; i < loop.size(); ++i)
        result[i] = qint16(std::lround(std::clamp(loop[i] * gain, -1.0, 1.0) * 32767.0));
    return result;
}

} // namespace

std::vector<qint16> samples(Loop loop)
{
    int seconds = 12;
    std::function<std::vector<double>(int)> render;
    switch (loop) {
    case Loop::ocean: seconds = 24, render = ocean; break;
    case Loop::forestBirds: seconds = 20, render = forestBirds; break;
    case Loop::rain: seconds = 12, render = rain; break;
    case Loop::stream: seconds = 12, render = stream; break;
    }
    const int nominalLength = seconds * rate;
    return seamless(render(nominalLength + crossfadeLength), nominalLength);
}

QByteArray wavFile(const std::vector<qint16> &samples, int sampleRateHz)
{
    const quint32 dataSize = quint32(samples.size() * sizeof(qint16));
    QByteArray file;
    file.reserve(int(44 + dataSize));
    const auto put32 = [&file](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        file.append(bytes, 4);
    };
    const auto put16 = [&file](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        file.append(bytes, 2);
    };
    file.append("RIFF", 4);
    put32(36 + dataSize);
    file.append("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(quint32(sampleRateHz));
    put32(quint32(sampleRateHz) * 2);
    put16(2);
    put16(16);
    file.append("data", 4);
    put32(dataSize);
    for (qint16 sample : samples)
        put16(quint16(sample));
    return file;
}

} // namespace SoundscapeLoopSynthesizer
