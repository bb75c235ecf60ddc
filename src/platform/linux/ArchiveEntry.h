#pragma once

class ArchiveUnpacker;

// The one function of the archive module: an unpacker of its own, owned by
// the caller.
using ArchiveEntry = ArchiveUnpacker *(*)();
inline constexpr char archiveEntryName[] = "amvoArchiveUnpacker";
