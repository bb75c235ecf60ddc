#pragma once

// A media command for the player that plays.
enum class MediaAction { previous, playPause, next, toggleMute };
