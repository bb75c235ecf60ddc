#pragma once

// The choices of the two status menus.
enum class StatusMenuAction {
    showTovik,
    openAgenda,
    openCapture,
    openNowPlaying,
    openFileTray,
    openClipboard,
    showSettings,
    checkForUpdates,
    quit,
    stopAwake,
    renewAwake,
    openAwake,
};
