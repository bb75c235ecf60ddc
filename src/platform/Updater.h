#pragma once

#include <QDateTime>

#include <optional>

// A software-update framework's standard controller: checks a signed feed
// and offers what it finds. Created only for a valid configuration.
class Updater
{
public:
    virtual ~Updater() = default;

    // A check the user asked for.
    virtual void checkForUpdates() = 0;
    // False while a check or an update is under way.
    virtual bool canCheckForUpdates() const { return true; }

    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;
    virtual std::optional<QDateTime> lastUpdateCheckDate() const = 0;
};
