#pragma once

#include "WallpaperEnums.h"

#include <QUrl>

#include <optional>

// One wallpaper image that can be previewed and applied.
struct WallpaperCandidate
{
    QString id;
    QString title;
    WallpaperLibrary collection = WallpaperLibrary::noir;
    WallpaperSource source = WallpaperSource::localFolder;
    QString sourceID;
    WallpaperCategory category = WallpaperCategory::nature;
    WallpaperLibrary library = WallpaperLibrary::noir;
    std::optional<QString> photographerArtist;
    std::optional<QUrl> sourceURL;
    QUrl previewURL;
    QUrl imageURL;
    QUrl thumbnailURL;
    QString license;
    std::optional<QString> dominantColor;
    std::optional<int> width;
    std::optional<int> height;
    bool isPublicDomain = false;
    QString attributionText;
    std::optional<QString> author;
    std::optional<QUrl> sourcePageURL;
    std::optional<QUrl> downloadLocation;
    std::optional<QUrl> localFileURL;

    friend bool operator==(const WallpaperCandidate &, const WallpaperCandidate &) = default;
};
