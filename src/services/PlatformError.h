#pragma once

#include <QString>

// A failure that a service passes on from the layer below it (the network,
// the JSON decoder, the file system, a desktop tool) rather than one of its
// own typed errors. The description is what the status line shows.
struct PlatformError
{
    enum class Kind { transport, decoding, file, desktop };

    Kind kind = Kind::transport;
    QString description;

    friend bool operator==(const PlatformError &, const PlatformError &) = default;

    // The decoder's three complaints: a key that is not there, a value of
    // another type, and a value that breaks a rule of its own.
    static PlatformError missingValue();
    static PlatformError wrongFormat();
    static PlatformError dataCorrupted(const QString &description);
};
