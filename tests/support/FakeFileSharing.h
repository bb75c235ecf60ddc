#pragma once

#include "platform/FileSharing.h"

// A sharing service that reaches the device the test names (none = no
// service); records what it was asked to send.
class FakeFileSharing final : public FileSharing
{
public:
    void shareFiles(const QList<QUrl> &files, std::function<void(std::optional<QString>)> done) override
    {
        ++calls;
        if (device)
            shared = files;
        done(device);
    }

    std::optional<QString> device;
    QList<QUrl> shared;
    int calls = 0;
};
