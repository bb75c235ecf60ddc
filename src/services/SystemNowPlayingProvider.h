#pragma once

#include "core/NowPlayingItem.h"
#include "platform/MediaPlayerState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

// The system-wide now playing: whatever media the session reports as
// playing, whichever application plays it. Its information is read as a
// dictionary whose keys the provider never names in full; values are found
// by fragments of their keys, so the reading survives renamed keys.
class SystemNowPlayingProvider
{
public:
    // Keys in the order the information lists them.
    using Info = QList<std::pair<QString, QVariant>>;

    // The first playing player's track, or none.
    static std::optional<NowPlayingItem> currentItem(const QList<MediaPlayerState> &players,
                                                     const std::optional<QString> &artworkDirectory);

    // The information of one player, in the dictionary's shape.
    static Info info(const MediaPlayerState &player);

    static std::optional<NowPlayingItem> item(const Info &info, const std::optional<QString> &artworkDirectory);

    static std::optional<QString> firstString(const Info &info, const QStringList &candidates);
    static std::optional<QByteArray> firstData(const Info &info, const QStringList &candidates);
    static std::optional<QString> artworkLocation(const Info &info, const std::optional<QString> &artworkDirectory);
    static QString normalizedSource(const QString &appName, const QString &bundleID, const QString &title);
    static QString cleanMediaTitle(const QString &title);
    static double playbackRate(const Info &info);
};
