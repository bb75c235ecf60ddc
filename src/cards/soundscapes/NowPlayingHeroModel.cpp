#include "cards/soundscapes/NowPlayingHeroModel.h"

#include "cards/soundscapes/NowPlayingArtwork.h"

#include "core/L10n.h"

#include <QStringList>

#include <algorithm>

namespace NowPlayingHeroModel {

std::optional<QUrl> artworkURL(const NowPlayingItem &item)
{
    // An address longer than the largest artwork's inline form is never
    // parsed here (it would be, on the interface thread).
    if (!item.artworkLocation || item.artworkLocation->size() > NowPlayingArtwork::maximumBytes / 3 * 4 + 1024)
        return std::nullopt;
    const QString text = item.artworkLocation->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"))) {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        return url;
    }
    if (text.startsWith(QLatin1String("data:")))
        return QUrl(text);
    return QUrl::fromLocalFile(text);
}

QString badgeSymbol(const QString &source)
{
    if (source == u"Spotify")
        return QStringLiteral("music.note.list");
    if (source == u"SoundCloud")
        return QStringLiteral("waveform");
    if (source == u"Anghami")
        return QStringLiteral("music.note.tv");
    if (source.contains(u"YouTube"))
        return QStringLiteral("play.rectangle.fill");
    return QStringLiteral("music.note");
}

QString badgeText(const QString &source)
{
    return source.isEmpty() ? L10n::text(QStringLiteral("Audio"), QStringLiteral("Audio")) : source;
}

QString subtitle(const NowPlayingItem &item)
{
    QStringList parts;
    for (const QString &part : {item.artist, item.source}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

double squareSide(const QSizeF &offered)
{
    return std::max(0.0, std::min(offered.width(), offered.height()));
}

} // namespace NowPlayingHeroModel
