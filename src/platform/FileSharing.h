#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Sends files to a nearby device of the user through the desktop's sharing
// service. Main thread; the answer comes later on the main thread.
class FileSharing
{
public:
    virtual ~FileSharing() = default;

    // Starts sending the local files and gives the receiving device's name;
    // nothing when no sharing service runs or it reaches no device. What
    // becomes of the transfer afterwards is not followed.
    virtual void shareFiles(const QList<QUrl> &files, std::function<void(std::optional<QString> device)> done) = 0;
};
