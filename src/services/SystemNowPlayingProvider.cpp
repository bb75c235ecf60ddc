#include "SystemNowPlayingProvider.h"

#include "NowPlayingDiscovery.h"
#include "core/AtomicFile.h"

namespace {

bool containsFragment(const QString &key, const QString &fragment)
{
    return key.contains(fragment, Qt::CaseInsensitive);
}

} // namespace

std::optional<NowPlayingItem> SystemNowPlayingProvider::currentItem(const QList<MediaPlayerState> &players,
                                                                    const std::optional<QString> &artworkDirectory)
{
    for (const MediaPlayerState &player : players) {
        if (!player.isPlaying())
            continue;
        std::optional<NowPlayingItem> result = item(info(player), artworkDirectory);
        if (result && !result->artworkLocation) {
            // Players that hand over an address rather than bytes.
            result->artworkLocation = NowPlayingDiscovery::artworkLocation(
                player.metadata.value(QStringLiteral("mpris:artUrl")).toString(), std::nullopt, QString());
        }
        return result;
    }
    return std::nullopt;
}

SystemNowPlayingProvider::Info SystemNowPlayingProvider::info(const MediaPlayerState &player)
{
    Info result;
    result.append({QStringLiteral("Title"), NowPlayingDiscovery::trackTitle(player)});
    result.append({QStringLiteral("Artist"),
                   NowPlayingDiscovery::artistText(player.metadata.value(QStringLiteral("xesam:artist")))});
    result.append({QStringLiteral("ApplicationDisplayName"), player.identity});
    result.append({QStringLiteral("BundleIdentifier"), player.desktopEntry});
    result.append({QStringLiteral("PlaybackRate"), player.isPlaying() ? 1.0 : 0.0});
    if (const auto artwork =
            NowPlayingDiscovery::inlineArtwork(player.metadata.value(QStringLiteral("mpris:artUrl")).toString())) {
        result.append({QStringLiteral("ArtworkData"), artwork->first});
        result.append({QStringLiteral("ArtworkMIMEType"), artwork->second});
    }
    return result;
}

std::optional<NowPlayingItem> SystemNowPlayingProvider::item(const Info &info,
                                                             const std::optional<QString> &artworkDirectory)
{
    const std::optional<QString> rawTitle = firstString(info, {QStringLiteral("Title")});
    if (!rawTitle)
        return std::nullopt;
    const QString title = rawTitle->trimmed();
    if (title.isEmpty())
        return std::nullopt;
    const QString artist = firstString(info, {QStringLiteral("Artist")}).value_or(QString());
    const QString appName = firstString(info, {QStringLiteral("ApplicationDisplayName"), QStringLiteral("DisplayName"),
                                               QStringLiteral("ApplicationName")})
                                .value_or(QString());
    const QString bundleID =
        firstString(info, {QStringLiteral("BundleIdentifier"), QStringLiteral("BundleID")}).value_or(QString());

    NowPlayingItem item;
    item.source = normalizedSource(appName, bundleID, title);
    item.artworkLocation = artworkLocation(info, artworkDirectory);
    item.title = cleanMediaTitle(title);
    item.artist = artist;
    item.isPlaying = playbackRate(info) > 0;
    item.isMuted = false;
    return item;
}

std::optional<QString> SystemNowPlayingProvider::firstString(const Info &info, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        for (const auto &[key, value] : info) {
            // The artwork's own entries never answer for the texts.
            if (!containsFragment(key, candidate) || containsFragment(key, QStringLiteral("Artwork")))
                continue;
            if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                return value.toString();
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> SystemNowPlayingProvider::firstData(const Info &info, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        for (const auto &[key, value] : info) {
            if (!containsFragment(key, candidate))
                continue;
            if (value.typeId() == QMetaType::QByteArray && !value.toByteArray().isEmpty())
                return value.toByteArray();
        }
    }
    return std::nullopt;
}

std::optional<QString> SystemNowPlayingProvider::artworkLocation(const Info &info,
                                                                 const std::optional<QString> &artworkDirectory)
{
    const std::optional<QByteArray> bytes = firstData(info, {QStringLiteral("ArtworkData"), QStringLiteral("Artwork")});
    if (!bytes)
        return std::nullopt;
    QString type;
    for (const QString &candidate :
         {QStringLiteral("ArtworkMIMEType"), QStringLiteral("ArtworkMimeType"), QStringLiteral("MIMEType")}) {
        for (const auto &[key, value] : info) {
            if (containsFragment(key, candidate) && value.typeId() == QMetaType::QString
                && !value.toString().isEmpty()) {
                type = value.toString();
                break;
            }
        }
        if (!type.isEmpty())
            break;
    }
    if (!artworkDirectory)
        return std::nullopt;
    const QString extension = type.contains(u"png", Qt::CaseInsensitive) ? QStringLiteral("png") : QStringLiteral("jpg");
    const QString path = *artworkDirectory + u"/mediaremote-now-playing." + extension;
    if (!AtomicFile::write(path, *bytes))
        return std::nullopt;
    return path;
}

QString SystemNowPlayingProvider::normalizedSource(const QString &appName, const QString &bundleID,
                                                   const QString &title)
{
    const QString joined = (appName + u' ' + bundleID + u' ' + title).toLower();
    if (joined.contains(u"anghami"))
        return QStringLiteral("Anghami");
    if (joined.contains(u"soundcloud"))
        return QStringLiteral("SoundCloud");
    // Chromium is this platform's build of the Chrome family.
    for (const char16_t *browser : {u"youtube", u"google chrome", u"chromium", u"safari", u"firefox", u"edge",
                                    u"brave", u"arc"}) {
        if (joined.contains(QStringView(browser)))
            return QStringLiteral("YouTube");
    }
    return appName.isEmpty() ? QStringLiteral("Audio") : appName;
}

QString SystemNowPlayingProvider::cleanMediaTitle(const QString &title)
{
    const QString text = NowPlayingDiscovery::withoutSiteSuffixes(title.trimmed());
    return text.isEmpty() ? title : text;
}

double SystemNowPlayingProvider::playbackRate(const Info &info)
{
    for (const auto &[key, value] : info) {
        if (!containsFragment(key, QStringLiteral("PlaybackRate")) && !containsFragment(key, QStringLiteral("Rate"))
            && !containsFragment(key, QStringLiteral("IsPlaying")))
            continue;
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? 1.0 : 0.0;
        bool isNumber = false;
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: isNumber = true; break;
        default: break;
        }
        if (isNumber)
            return value.toDouble();
    }
    // Without rate information the item counts as playing.
    return 1.0;
}
