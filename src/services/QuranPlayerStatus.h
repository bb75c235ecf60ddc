#pragma once

#include <QString>

// What the radio player is doing, as the Soundscapes card shows it.
struct QuranPlayerStatus
{
    enum class Kind { idle, loading, playing, paused, networkUnavailable, error };

    Kind kind = Kind::idle;
    QString message; // only for error

    static QuranPlayerStatus idle() { return {Kind::idle, {}}; }
    static QuranPlayerStatus loading() { return {Kind::loading, {}}; }
    static QuranPlayerStatus playing() { return {Kind::playing, {}}; }
    static QuranPlayerStatus paused() { return {Kind::paused, {}}; }
    static QuranPlayerStatus networkUnavailable() { return {Kind::networkUnavailable, {}}; }
    static QuranPlayerStatus error(QString message) { return {Kind::error, std::move(message)}; }

    friend bool operator==(const QuranPlayerStatus &, const QuranPlayerStatus &) = default;
};
