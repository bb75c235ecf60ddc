#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What an updater knows of the newest release and how far it has got with
// it, for the views that show update information.
struct UpdateStatus
{
    enum class Phase {
        idle,           // nothing checked since the start
        checking,
        upToDate,       // the feed offers nothing newer
        available,      // a newer release is offered
        downloading,
        readyToInstall, // downloaded and verified, waiting for the user
        failed,         // the last check or download failed; see failure
    };

    struct Offer
    {
        QString version;
        QUrl releaseNotes; // may be empty
        qint64 size = 0;   // bytes of the download
    };

    Phase phase = Phase::idle;
    std::optional<Offer> offer;
    qint64 received = 0; // bytes downloaded so far
    // Why the last check or download failed, as a sentence for the user.
    QString failure;
};
