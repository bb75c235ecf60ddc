#pragma once

#include <QString>

#include <optional>

// One notification for the desktop: shown at once, or after a delay.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    // The desktop's default sound, or none.
    bool playsSound = true;
    // Seconds from the moment it is added; none shows it at once.
    std::optional<double> delay;

    friend bool operator==(const NotificationRequest &, const NotificationRequest &) = default;
};
