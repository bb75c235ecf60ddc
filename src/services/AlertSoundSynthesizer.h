#pragma once

#include <QByteArray>
#include <QString>

// The six alert sounds, synthesised rather than shipped: "calendar",
// "chime", "soft", "digital", "birds" and "ocean". Any other name gives the
// ocean sound. Each is a mono 16-bit PCM WAVE file at 44,100 samples a
// second.
namespace AlertSoundSynthesizer {

constexpr int sampleRate = 44100;

// Length in seconds and in samples.
double length(const QString &name);
int sampleCount(const QString &name);

// The playback volume of the named sound.
double volume(const QString &name);

// The complete file: the 44-byte header followed by the samples.
QByteArray wavData(const QString &name);

// The raw value of one sound at time t (seconds), before conversion to a
// 16-bit sample; the ocean sound also needs the sample index.
double rawValue(const QString &name, double t, int index);
double digitalSample(double t);
double birdSample(double t);

// A raw value as a 16-bit sample: 1 or more is 32,767, otherwise the value
// (at least -1) times 32,767, truncated toward zero.
qint16 toSample(double value);

} // namespace AlertSoundSynthesizer
