#pragma once

#include <QString>

enum class WallpaperServiceError { noImageFound, invalidImageData, screenUnavailable, libraryDownloadFailed };

QString errorDescription(WallpaperServiceError error);
