#pragma once

#include "SharingDevice.h"

#include <QList>
#include <QUrl>

#include <functional>

// Sends files to a nearby device of the user through the desktop's sharing
// service. Main thread; every answer comes later on the main thread, never
// once this object is gone.
class FileSharing
{
public:
    virtual ~FileSharing() = default;

    // The devices the service can reach now; none when no sharing service
    // runs, it reaches no device or it does not answer in time.
    virtual void devices(std::function<void(QList<SharingDevice>)> done) = 0;

    // Hands the local files to the service for one of those devices; true
    // when it took every one of them. What becomes of the transfer
    // afterwards is not followed.
    virtual void shareFiles(const QString &deviceID, const QList<QUrl> &files, std::function<void(bool)> done) = 0;
};
