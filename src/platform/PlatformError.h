#pragma once

#include "NetworkFailure.h"

#include <QString>

// A failure that a service passes on from the layer below it (the network,
// the JSON decoder, the file system, a desktop tool) rather than one of its
// own typed errors. The description is what the status line shows, except
// for the network: there it is the transport's own detail, and the status
// line says the network kind instead (ServiceOutcome::errorDescription).
struct PlatformError
{
    enum class Kind { transport, decoding, file, desktop };

    Kind kind = Kind::transport;
    QString description;
    NetworkFailure network = NetworkFailure::other; // for transport only

    friend bool operator==(const PlatformError &, const PlatformError &) = default;

    // The decoder's three complaints: a key that is not there, a value of
    // another type, and a value that breaks a rule of its own.
    static PlatformError missingValue();
    static PlatformError wrongFormat();
    static PlatformError dataCorrupted(const QString &description);
};
