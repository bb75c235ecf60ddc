#pragma once

// Keeps now-playing refreshes from overlapping: set while one is in flight.
struct NowPlayingRefreshGate
{
    bool isRefreshing = false;
    friend bool operator==(const NowPlayingRefreshGate &, const NowPlayingRefreshGate &) = default;
};
