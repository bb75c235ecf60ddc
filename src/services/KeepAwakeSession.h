#pragma once

#include <QDateTime>

// A running Keep Awake period.
struct KeepAwakeSession
{
    QDateTime startedAt;
    QDateTime endsAt;

    friend bool operator==(const KeepAwakeSession &, const KeepAwakeSession &) = default;

    // Remaining whole seconds, rounded up, as hh:mm:ss; from one day on
    // with the days in front ("1d 02:03:04").
    QString countdownText(const QDateTime &at) const;
};
