// Wallpapers module: the candidates, stepping, the folder and applying.
#include "state/AppState.h"

#include "services/WallpaperService.h"

void AppState::refreshWallpaper(bool)
{
    if (isHidden(RailModule::wallpapers) || m_isLoadingWallpaper)
        return;
}

void AppState::moveWallpaperSelection(int) {}

void AppState::chooseWallpaperFolder() {}

void AppState::clearWallpaperFolder() {}

void AppState::applyCurrentWallpaper() {}
