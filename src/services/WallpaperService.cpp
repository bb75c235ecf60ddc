#include "WallpaperService.h"

WallpaperService::WallpaperService(QObject *parent) : QObject(parent) {}
