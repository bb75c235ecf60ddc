#pragma once

#include <QString>

// A nearby device of the user that the sharing service can send files to.
struct SharingDevice
{
    QString id;   // the service's own identifier
    QString name; // what the user calls it

    friend bool operator==(const SharingDevice &, const SharingDevice &) = default;
};
