#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Makes the ambient loops: ocean waves, forest birds, rain and a stream,
// synthesised from seeded noise and tones, so the same build always makes
// the same sounds. Each loop is crossfaded into itself and cut where the
// waveform is smoothest, so it repeats without a click.
namespace SoundscapeLoopSynthesizer {

constexpr int sampleRate = 32000;

enum class Loop { ocean, forestBirds, rain, stream };

// Mono 16-bit samples of one whole loop.
std::vector<qint16> samples(Loop loop);

// A RIFF/WAVE file of mono 16-bit PCM.
QByteArray wavFile(const std::vector<qint16> &samples, int rate = sampleRate);

} // namespace SoundscapeLoopSynthesizer
