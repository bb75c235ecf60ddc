/*
 * Exports an unmangled entry point that hands the caller a new unpacker to own.
 */
#include "platform/linux/ArchiveEntry.h"
#include "platform/linux/archive/LibarchiveUnpacker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT ArchiveUnpacker *amvoArchiveUnpacker()
{
    return new LibarchiveUnpacker;
}
