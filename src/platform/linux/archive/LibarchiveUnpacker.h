#pragma once

#include "platform/ArchiveUnpacker.h"

// The zip reading of libarchive, behind the checks of the port.
class LibarchiveUnpacker final : public ArchiveUnpacker
{
public:
    std::optional<Refusal> unpackZip(const QString &archivePath, const QString &destination,
                                     const Limits &limits) const override;
};
