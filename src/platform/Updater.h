#pragma once

#include "UpdateStatus.h"

#include <QDateTime>

#include <functional>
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

    // The newest release found and how far its download has got.
    virtual UpdateStatus status() const { return {}; }
    // Installs the release found, with the user's approval already given:
    // downloads and verifies it first where that has not happened yet.
    virtual void installUpdate() {}
    // Shows the release notes of the release found, where the feed names
    // them.
    virtual void showReleaseNotes() {}
    // Called on the main thread whenever status() or the last check date
    // changes.
    virtual void setChangeHandler(std::function<void()> handler) { (void)handler; }
};
