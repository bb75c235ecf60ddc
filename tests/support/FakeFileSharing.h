#pragma once

#include "platform/FileSharing.h"

// A sharing service that reaches the devices the test names (none = no
// service) and records what it was asked to send. Answers at once, or,
// while holding, when the test says so.
class FakeFileSharing final : public FileSharing
{
public:
    void devices(std::function<void(QList<SharingDevice>)> done) override
    {
        ++deviceLookups;
        if (holding)
            waitingLookups.append(std::move(done));
        else
            done(reachable);
    }
    void shareFiles(const QString &deviceID, const QList<QUrl> &files, std::function<void(bool)> done) override
    {
        sent.append({deviceID, files});
        if (holding)
            waitingSends.append(std::move(done));
        else
            done(!refuses);
    }

    // One device within reach, called by its name.
    void reach(const QString &name) { reachable = {SharingDevice{name.toLower() + QStringLiteral("_1"), name}}; }
    QList<QUrl> lastShared() const { return sent.isEmpty() ? QList<QUrl>() : sent.last().second; }

    QList<SharingDevice> reachable;
    bool refuses = false;
    bool holding = false;
    QList<std::function<void(QList<SharingDevice>)>> waitingLookups;
    QList<std::function<void(bool)>> waitingSends;
    QList<std::pair<QString, QList<QUrl>>> sent;
    int deviceLookups = 0;
};
