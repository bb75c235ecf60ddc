#pragma once

#include <QString>

enum class WallpaperServiceError {
    noImageFound,
    invalidImageData,
    screenUnavailable,
    libraryDownloadFailed,
    // Why a refresh of the web library failed, where that is known.
    libraryServerRefused,
    librarySaveFailed,
    archiveTooLarge,
    archiveNotZip,
    archiveDamaged,
    archiveLeavesFolder,
    archiveHasLink,
    archiveNotPlainFile,
    archiveNameTooLong,
    archiveTooDeep,
    archiveSameName,
    archiveTooManyFiles,
    archiveTooManyBytes,
    archiveTooSlow,
    archiveHasNoPictures,
    archiveModuleMissing,
};

QString errorDescription(WallpaperServiceError error);
// The service, as a status line names it when the network fails.
QString serviceName(WallpaperServiceError);
