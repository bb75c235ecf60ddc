#pragma once

#include "core/NowPlayingItem.h"
#include "platform/MediaPlayerState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules that turn the session's media players into the one track the
// Soundscapes module shows, and that pick who receives a media command.
// Spotify stands for itself; every other desktop player stands for the
// music application; browser media sessions stand for browser tabs.
namespace NowPlayingDiscovery {

// The most artwork bytes ever read, from a file, the web or an inline
// address; an inline address that would decode to more is not decoded.
inline constexpr qint64 maximumArtworkBytes = 16 * 1024 * 1024;
// The longest artwork address other than an inline one: a file or web
// address; a longer one is refused before it is parsed.
inline constexpr qsizetype maximumArtworkAddressLength = 64 * 1024;

enum class PlayerKind { spotify, desktop, browser, ignored };

PlayerKind kind(const MediaPlayerState &player);

// The item to show: a playing Spotify track, a playing desktop player, the
// system's now playing (any playing player), a video-site or music-site
// browser session, a paused Spotify track, a paused desktop player, or
// else the idle item. Items other than the idle one carry the mute state.
// Artwork bytes handed over inline are decoded and written into
// artworkDirectory: this reads and writes files, so it runs off the main
// thread.
NowPlayingItem choose(const QList<MediaPlayerState> &players, bool isMuted,
                      const std::optional<QString> &artworkDirectory);

// The first browser session on the video site or the music-streaming site,
// browsers in their fixed order; with the bus name of its player.
std::optional<std::pair<QString, NowPlayingItem>> browserNowPlayingItem(const QList<MediaPlayerState> &players);

// Bus names to offer a previous/play-pause/next command to, in order,
// until one takes it: a playing Spotify, playing desktop players; then,
// unless a browser session shows the video or music site, a paused Spotify
// and paused desktop players; then whatever a media key would reach.
QStringList commandTargets(const QList<MediaPlayerState> &players);

// Page and track titles without the sites' suffixes and a leading "(3)"
// count; "YouTube" when nothing is left.
QString cleanedTitle(const QString &title);

// The text without every occurrence of the video, audio and streaming
// sites' title suffixes (" - YouTube", " | SoundCloud", ...).
QString withoutSiteSuffixes(const QString &text);

// The video's thumbnail address for a video-site page address, or none.
std::optional<QString> youtubeArtworkURL(const QString &address);
std::optional<QString> thumbnailURL(const QString &videoID);

// The track's title; for a player whose metadata was too large to read,
// the player's own name.
QString trackTitle(const MediaPlayerState &player);

// The track's artists as one text.
QString artistText(const QVariant &artists);

// Where an artwork address from a player can be read: a local path for a
// file address, the address itself for http(s), a file written into the
// artwork folder (under fileName) for inline bytes; none otherwise.
std::optional<QString> artworkLocation(const QString &artUrl, const std::optional<QString> &artworkDirectory,
                                       const QString &fileName);

// Inline artwork ("data:image/png;base64,..."): the bytes and the type;
// none for an address whose bytes would pass maximumArtworkBytes, which is
// known from its length before anything is copied or decoded.
std::optional<std::pair<QByteArray, QString>> inlineArtwork(const QString &artUrl);
// Whether the address holds its picture inline (a data: address).
bool isInlineArtwork(const QString &artUrl);

} // namespace NowPlayingDiscovery
