#include "NowPlayingDiscovery.h"

#include "SystemNowPlayingProvider.h"
#include "core/AtomicFile.h"
#include "platform/MediaPlayers.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace NowPlayingDiscovery {

namespace {

const QString &mprisPrefix = MediaPlayers::busNamePrefix;

// The video site and the music-streaming site whose pages count as
// something playing in a browser.
const QString videoMainDomain = QStringLiteral("youtube.com");
const QString videoMusicHost = QStringLiteral("music.youtube.com");
const QString videoShortLinkDomain = QStringLiteral("youtu.be");
const QString videoThumbnailHost = QStringLiteral("i.ytimg.com");
const QString streamingPlayerHost = QStringLiteral("play.anghami.com");
const QString streamingMainDomain = QStringLiteral("anghami.com");

struct BrowserCandidate
{
    const char16_t *busPrefix;
    const char16_t *displayName;
};

// Probed in this order; the Chromium family first, as on other systems.
constexpr std::array<BrowserCandidate, 6> browserCandidates{{
    {u"chrome", u"Chrome"},
    {u"chromium", u"Chromium"},
    {u"msedge", u"Edge"},
    {u"brave", u"Brave"},
    {u"vivaldi", u"Vivaldi"},
    {u"firefox", u"Firefox"},
}};

const QStringList removedTitleTexts{
    QStringLiteral(" - YouTube Music"),
    QStringLiteral(" - YouTube"),
    QStringLiteral(" \u2014 YouTube"),
    QStringLiteral(" \u2022 YouTube Music"),
    QStringLiteral(" | Listen online for free on SoundCloud"),
    QStringLiteral(" | Free Listening on SoundCloud"),
    QStringLiteral(" | SoundCloud"),
    QStringLiteral(" | Play on Anghami"),
    QStringLiteral(" | Anghami"),
    QStringLiteral(" - Anghami"),
};

QString playerName(const MediaPlayerState &player)
{
    return player.busName.startsWith(mprisPrefix) ? player.busName.mid(mprisPrefix.size()) : QString();
}

// The first dotted part of the player's bus name ("firefox" for
// "org.mpris.MediaPlayer2.firefox.instance_1_84").
QString playerFamily(const MediaPlayerState &player)
{
    return playerName(player).section(u'.', 0, 0).toLower();
}

std::optional<int> browserRank(const MediaPlayerState &player)
{
    const QString family = playerFamily(player);
    for (int index = 0; index < int(browserCandidates.size()); ++index) {
        if (family == QStringView(browserCandidates[size_t(index)].busPrefix))
            return index;
    }
    return std::nullopt;
}

QString metadataString(const MediaPlayerState &player, const QString &key)
{
    return player.metadata.value(key).toString();
}

NowPlayingItem playerItem(const MediaPlayerState &player, const QString &source,
                          const std::optional<QString> &artworkDirectory)
{
    NowPlayingItem item;
    item.title = cleanedTitle(trackTitle(player));
    item.artist = artistText(player.metadata.value(QStringLiteral("xesam:artist")));
    item.source = source;
    item.isPlaying = player.isPlaying();
    item.artworkLocation = artworkLocation(metadataString(player, QStringLiteral("mpris:artUrl")), artworkDirectory,
                                           QStringLiteral("now-playing-artwork"));
    return item;
}

QString desktopSource(const MediaPlayerState &player)
{
    return player.identity.isEmpty() ? QStringLiteral("Music") : player.identity;
}

enum class Site { none, video, streaming };

Site siteOf(const MediaPlayerState &player)
{
    const QString address = metadataString(player, QStringLiteral("xesam:url")).toLower();
    if (!address.isEmpty()) {
        if (address.contains(videoMainDomain + u"/watch") || address.contains(videoMusicHost)
            || address.contains(videoShortLinkDomain + u"/") || address.contains(videoMainDomain + u"/shorts/"))
            return Site::video;
        if (address.contains(streamingPlayerHost + u"/") || address.contains(streamingMainDomain + u"/"))
            return Site::streaming;
        return Site::none;
    }
    // Browsers that do not tell the page's address: the page title's site
    // suffix, then the artwork's host.
    const QString title = metadataString(player, QStringLiteral("xesam:title"));
    for (int index = 0; index < 4; ++index) {
        if (title.contains(removedTitleTexts[index]))
            return Site::video;
    }
    for (int index = 7; index < 10; ++index) {
        if (title.contains(removedTitleTexts[index]))
            return Site::streaming;
    }
    // An inline picture or an address past any real one's length has no host
    // worth parsing it for.
    const QString artUrl = metadataString(player, QStringLiteral("mpris:artUrl"));
    const QString artHost = isInlineArtwork(artUrl) || artUrl.size() > maximumArtworkAddressLength
                                ? QString()
                                : QUrl(artUrl).host().toLower();
    if (artHost.endsWith(u"ytimg.com"))
        return Site::video;
    if (artHost.endsWith(streamingMainDomain))
        return Site::streaming;
    return Site::none;
}

std::optional<NowPlayingItem> browserItem(const MediaPlayerState &player, const QString &displayName)
{
    const Site site = siteOf(player);
    if (site == Site::none)
        return std::nullopt;
    NowPlayingItem item;
    item.title = cleanedTitle(metadataString(player, QStringLiteral("xesam:title")));
    item.artist = player.identity.isEmpty() ? displayName : player.identity;
    // A page of either site counts as playing, as a front tab would.
    item.isPlaying = true;
    if (site == Site::video) {
        item.source = QStringLiteral("YouTube");
        const QString address = metadataString(player, QStringLiteral("xesam:url"));
        if (!address.isEmpty()) {
            item.artworkLocation = youtubeArtworkURL(address);
        } else {
            item.artworkLocation =
                artworkLocation(metadataString(player, QStringLiteral("mpris:artUrl")), std::nullopt, QString());
        }
    } else {
        item.source = QStringLiteral("Anghami");
    }
    return item;
}

std::optional<MediaPlayerState> firstOfKind(const QList<MediaPlayerState> &players, PlayerKind wanted)
{
    for (const MediaPlayerState &player : players) {
        if (kind(player) == wanted)
            return player;
    }
    return std::nullopt;
}

NowPlayingItem withMute(NowPlayingItem item, bool isMuted)
{
    item.isMuted = isMuted;
    return item;
}

} // namespace

QString trackTitle(const MediaPlayerState &player)
{
    const QString title = metadataString(player, QStringLiteral("xesam:title"));
    if (!title.isEmpty() || !player.metadataUnread)
        return title;
    return player.identity.isEmpty() ? playerName(player) : player.identity;
}

PlayerKind kind(const MediaPlayerState &player)
{
    const QString family = playerFamily(player);
    if (family.isEmpty() || family == u"playerctld") // a proxy that mirrors another player
        return PlayerKind::ignored;
    if (family == u"spotify")
        return PlayerKind::spotify;
    if (browserRank(player))
        return PlayerKind::browser;
    return PlayerKind::desktop;
}

NowPlayingItem choose(const QList<MediaPlayerState> &players, bool isMuted,
                      const std::optional<QString> &artworkDirectory)
{
    const std::optional<MediaPlayerState> spotify = firstOfKind(players, PlayerKind::spotify);
    if (spotify && spotify->isPlaying())
        return withMute(playerItem(*spotify, QStringLiteral("Spotify"), artworkDirectory), isMuted);
    for (const MediaPlayerState &player : players) {
        if (kind(player) == PlayerKind::desktop && player.isPlaying())
            return withMute(playerItem(player, desktopSource(player), artworkDirectory), isMuted);
    }

    QList<MediaPlayerState> known;
    for (const MediaPlayerState &player : players) {
        if (kind(player) != PlayerKind::ignored)
            known.append(player);
    }
    if (std::optional<NowPlayingItem> system = SystemNowPlayingProvider::currentItem(known, artworkDirectory);
        system && !system->title.isEmpty())
        return withMute(*system, isMuted);

    if (std::optional<std::pair<QString, NowPlayingItem>> browser = browserNowPlayingItem(players))
        return withMute(browser->second, isMuted);

    if (spotify && spotify->isPaused())
        return withMute(playerItem(*spotify, QStringLiteral("Spotify"), artworkDirectory), isMuted);
    for (const MediaPlayerState &player : players) {
        if (kind(player) == PlayerKind::desktop && player.isPaused())
            return withMute(playerItem(player, desktopSource(player), artworkDirectory), isMuted);
    }
    // The idle item never carries the mute state: the card recognises it
    // by its exact values.
    return NowPlayingItem::idle();
}

std::optional<std::pair<QString, NowPlayingItem>> browserNowPlayingItem(const QList<MediaPlayerState> &players)
{
    for (int rank = 0; rank < int(browserCandidates.size()); ++rank) {
        for (const MediaPlayerState &player : players) {
            if (browserRank(player) != rank)
                continue;
            if (std::optional<NowPlayingItem> item =
                    browserItem(player, QString::fromUtf16(browserCandidates[size_t(rank)].displayName)))
                return std::pair{player.busName, *item};
        }
    }
    return std::nullopt;
}

QStringList commandTargets(const QList<MediaPlayerState> &players)
{
    QStringList targets;
    const auto offer = [&targets](const MediaPlayerState &player) {
        if (!targets.contains(player.busName))
            targets.append(player.busName);
    };
    const std::optional<MediaPlayerState> spotify = firstOfKind(players, PlayerKind::spotify);

    if (spotify && spotify->isPlaying())
        offer(*spotify);
    for (const MediaPlayerState &player : players) {
        if (kind(player) == PlayerKind::desktop && player.isPlaying())
            offer(player);
    }

    const std::optional<std::pair<QString, NowPlayingItem>> browser = browserNowPlayingItem(players);
    if (!browser) {
        if (spotify && spotify->isPaused())
            offer(*spotify);
        for (const MediaPlayerState &player : players) {
            if (kind(player) == PlayerKind::desktop && player.isPaused())
                offer(player);
        }
    }

    // What a media key would reach: the browser page found above, then
    // whatever plays, then any other player.
    if (browser && !targets.contains(browser->first))
        targets.append(browser->first);
    for (const MediaPlayerState &player : players) {
        if (kind(player) != PlayerKind::ignored && player.isPlaying())
            offer(player);
    }
    for (const MediaPlayerState &player : players) {
        if (kind(player) != PlayerKind::ignored)
            offer(player);
    }
    return targets;
}

QString withoutSiteSuffixes(const QString &text)
{
    QString result = text;
    for (const QString &removed : removedTitleTexts)
        result.remove(removed);
    return result;
}

QString cleanedTitle(const QString &title)
{
    QString text = withoutSiteSuffixes(title.trimmed());

    if (text.startsWith(u'(')) {
        const qsizetype close = text.indexOf(u')');
        if (close > 0) {
            const QStringView inside = QStringView(text).mid(1, close - 1);
            const bool allNumeric = std::all_of(inside.begin(), inside.end(), [](QChar c) { return c.isNumber(); });
            if (allNumeric)
                text = text.mid(close + 1).trimmed();
        }
    }
    return text.isEmpty() ? QStringLiteral("YouTube") : text;
}

std::optional<QString> youtubeArtworkURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = url.host().toLower();
    const QStringList components = url.path().split(u'/', Qt::SkipEmptyParts);

    if (host.contains(videoShortLinkDomain))
        return thumbnailURL(components.value(0));

    if (host.contains(videoMainDomain)) {
        for (const QString &item : url.query(QUrl::FullyDecoded).split(u'&')) {
            const qsizetype equals = item.indexOf(u'=');
            if (item.left(equals < 0 ? item.size() : equals) != u"v")
                continue;
            if (equals >= 0)
                return thumbnailURL(item.mid(equals + 1));
            break;
        }
        for (qsizetype index = 0; index < components.size(); ++index) {
            if (components[index] == u"shorts" || components[index] == u"embed") {
                if (index + 1 < components.size())
                    return thumbnailURL(components[index + 1]);
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> thumbnailURL(const QString &videoID)
{
    const auto trimmedCharacter = [](QChar c) { return c == u'/' || c == u'?' || c == u'&' || c == u' '; };
    qsizetype begin = 0;
    qsizetype end = videoID.size();
    while (begin < end && trimmedCharacter(videoID[begin]))
        ++begin;
    while (end > begin && trimmedCharacter(videoID[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    const QByteArray encoded = QUrl::toPercentEncoding(videoID.mid(begin, end - begin));
    return u"https://" % videoThumbnailHost % u"/vi/" % QString::fromLatin1(encoded) % u"/hqdefault.jpg";
}

QString artistText(const QVariant &artists)
{
    if (artists.typeId() == QMetaType::QStringList)
        return artists.toStringList().join(QStringLiteral(", "));
    if (artists.canConvert<QStringList>() && artists.typeId() != QMetaType::QString)
        return artists.toStringList().join(QStringLiteral(", "));
    return artists.toString();
}

std::optional<std::pair<QByteArray, QString>> inlineArtwork(const QString &artUrl)
{
    if (!isInlineArtwork(artUrl))
        return std::nullopt;
    const qsizetype comma = artUrl.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QString header = artUrl.mid(5, comma - 5);
    const bool base64 = header.endsWith(u";base64", Qt::CaseInsensitive);
    // Base64 gives three bytes for every four characters; percent-encoding
    // never more bytes than characters.
    const qint64 encoded = artUrl.size() - comma - 1;
    if ((base64 ? encoded / 4 * 3 : encoded) > maximumArtworkBytes)
        return std::nullopt;
    // One copy of the payload, as bytes, decoded where it lies.
    QByteArray payload = QStringView(artUrl).sliced(comma + 1).toLatin1();
    QByteArray bytes;
    if (base64) {
        auto decoded = QByteArray::fromBase64Encoding(std::move(payload), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        bytes = std::move(decoded.decoded);
    } else {
        bytes = QByteArray::fromPercentEncoding(payload);
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return std::pair{bytes, header.section(u';', 0, 0)};
}

bool isInlineArtwork(const QString &artUrl)
{
    return artUrl.startsWith(u"data:", Qt::CaseInsensitive);
}

std::optional<QString> artworkLocation(const QString &artUrl, const std::optional<QString> &artworkDirectory,
                                       const QString &fileName)
{
    if (artUrl.isEmpty())
        return std::nullopt;
    if (isInlineArtwork(artUrl)) {
        // Inline bytes over the cap are refused by the address's length,
        // and the address is parsed no further: not a byte of it is copied.
        if (!artworkDirectory || fileName.isEmpty())
            return std::nullopt;
        const auto inlined = inlineArtwork(artUrl);
        if (!inlined)
            return std::nullopt;
        const QString path = *artworkDirectory + u'/' + fileName;
        if (!AtomicFile::write(path, inlined->first))
            return std::nullopt;
        return path;
    }
    if (artUrl.size() > maximumArtworkAddressLength)
        return std::nullopt;
    const QUrl url(artUrl);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"file") {
        const QString path = url.toLocalFile();
        return path.isEmpty() ? std::nullopt : std::optional(path);
    }
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return artUrl;
    return std::nullopt;
}

} // namespace NowPlayingDiscovery
