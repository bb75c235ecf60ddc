#pragma once

#include "RawEnum.h"

enum class WallpaperLibrary { noir, still, wild, archive, frontier };
enum class WallpaperSource { unsplash, metMuseum, artInstitute, dropbox, localFolder };
enum class WallpaperCategory { nature, abstract, space, architecture, minimal, textures };

template <>
struct RawNames<WallpaperLibrary>
{
    static constexpr std::array names{"noir", "still", "wild", "archive", "frontier"};
};
template <>
struct RawNames<WallpaperSource>
{
    static constexpr std::array names{"unsplash", "metMuseum", "artInstitute", "dropbox", "localFolder"};
};
template <>
struct RawNames<WallpaperCategory>
{
    static constexpr std::array names{"nature", "abstract", "space", "architecture", "minimal", "textures"};
};
