#include "cards/soundscapes/SoundscapeSummaryModel.h"

#include "core/L10n.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"

namespace {

using Kind = QuranPlayerStatus::Kind;

QString localized(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

namespace SoundscapeSummaryModel {

bool isPlayingTovikAudio(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    const Kind status = radio.status().kind;
    return status == Kind::playing || status == Kind::loading || ambient.isPlaying();
}

bool showsHero(const NowPlayingItem &nowPlaying, const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    // Nothing playing is told by the item's own mark, never by its title,
    // which is in the language of the moment it was fetched.
    return !isPlayingTovikAudio(radio, ambient) && !nowPlaying.isIdle;
}

QString title(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    if (const std::optional<QuranRadioStation> &station = radio.currentStation())
        return station->nameArabic;
    if (ambient.activeTrackIDs().size() >= 2)
        return localized(QStringLiteral("Ambient Mix"));
    // The service keeps a sound that failed to start as its current one
    // while others play: the summary names one that plays instead.
    if (const std::optional<SoundscapeTrack> &track = ambient.currentTrack();
        track && (ambient.activeTrackIDs().contains(track->id) || ambient.activeTrackIDs().isEmpty()))
        return track->title;
    if (const QList<SoundscapeTrack> playing = ambient.activeTracks(); !playing.isEmpty())
        return playing.last().title;
    return localized(QStringLiteral("Nothing playing"));
}

QString subtitle(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    switch (radio.status().kind) {
    case Kind::loading: return localized(QStringLiteral("Tuning..."));
    case Kind::paused: return localized(QStringLiteral("Paused"));
    case Kind::playing: return localized(QStringLiteral("Radio is live"));
    case Kind::idle:
    case Kind::networkUnavailable:
    case Kind::error: break;
    }
    const qsizetype count = ambient.activeTrackIDs().size();
    if (count == 0)
        return localized(QStringLiteral("Choose Ambient or Radio"));
    if (!ambient.isPlaying())
        return localized(QStringLiteral("Paused"));
    if (count == 1)
        return localized(QStringLiteral("Ambient soundscape"));
    return L10n::format(QStringLiteral("soundscapes.playingCount"), QStringLiteral("%d sounds playing"),
                        {static_cast<long long>(count)});
}

bool buttonIsTinted(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    return radio.status().kind == Kind::playing || ambient.isPlaying();
}

QString buttonSymbol(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    return buttonIsTinted(radio, ambient) ? QStringLiteral("pause.circle.fill") : QStringLiteral("play.circle.fill");
}

Action buttonAction(const QuranAudioManager &radio, const SoundscapeAudioManager &ambient)
{
    const Kind status = radio.status().kind;
    if (radio.currentStation() || status == Kind::playing || status == Kind::paused || status == Kind::loading)
        return Action::toggleRadio;
    if (!ambient.activeTrackIDs().isEmpty())
        return ambient.isPlaying() ? Action::pauseAmbient : Action::resumeAmbient;
    return Action::openModule;
}

} // namespace SoundscapeSummaryModel
