#pragma once

#include <QString>

enum class WallpaperServiceError { noImageFound, invalidImageData, screenUnavailable, libraryDownloadFailed };

QString errorDescription(WallpaperServiceError error);
// The service, as a status line names it when the network fails.
QString serviceName(WallpaperServiceError);
