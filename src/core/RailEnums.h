#pragma once

#include "RawEnum.h"

#include <QHashFunctions>

// The modules of the rail; declaration order is the canonical rail order.
// The module users see as Soundscapes is nowPlaying.
enum class RailModule { today, calendar, prayers, notes, focus, keepAwake, links, fileTray, wallpapers, reminders, nowPlaying };

// The screen edge the rail docks at.
enum class RailEdge { left, right, top };

// Where a left or right rail sits along its edge.
enum class RailVerticalPosition { top, center, bottom };

// large scales every rail dimension by 1.25.
enum class RailSize { standard, large };

// Which displays carry a rail panel.
enum class RailDisplayMode { primary, secondary, activeDisplay, allDisplays };

template <>
struct RawNames<RailModule>
{
    static constexpr std::array names{"today",    "calendar", "prayers",    "notes",     "focus",     "keepAwake",
                                      "links",    "fileTray", "wallpapers", "reminders", "nowPlaying"};
};
template <>
struct RawNames<RailEdge>
{
    static constexpr std::array names{"left", "right", "top"};
};
template <>
struct RawNames<RailVerticalPosition>
{
    static constexpr std::array names{"top", "center", "bottom"};
};
template <>
struct RawNames<RailSize>
{
    static constexpr std::array names{"standard", "large"};
};
template <>
struct RawNames<RailDisplayMode>
{
    static constexpr std::array names{"primary", "secondary", "activeDisplay", "allDisplays"};
};

inline size_t qHash(RailModule module, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(module), seed);
}
