/*
 * Builds the whole file in memory, a 44-byte header and then zeroed samples, with sizes in
 * little-endian order on any host.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

// Silence as a canonical 16-bit mono PCM WAVE file.
inline QByteArray silentWave(double seconds, quint32 rate = 8000)
{
    // Truncated to whole samples before doubling: 0.5 s at 8000 gives 4000 samples, 8000 bytes and
    // a RIFF size of 8036.
    const quint32 bytes = quint32(rate * seconds) * 2;
    const auto le32 = [](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 4);
    };
    const auto le16 = [](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 2);
    };
    return "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate) + le32(rate * 2)
        + le16(2) + le16(16) + "data" + le32(bytes) + QByteArray(qsizetype(bytes), '\0');
}
