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
    return status == Kind::playing || status == Kind::loading || ambient.isPlaying() || ambient.isStarting();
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
    case Kind::networkUnavailable:
    case Kind::error:
        // A refused start leaves its station named above: what became of
        // it is said under it, rather than an offer to choose a sound.
        if (radio.currentStation()) {
            return localized(radio.status().kind == Kind::networkUnavailable ? QStringLiteral("No internet connection")
                                                                             : QStringLiteral("Radio could not play"));
        }
        break;
    case Kind::idle: break;
    }
    const qsizetype count = ambient.activeTrackIDs().size();
    if (count == 0)
        return localized(QStringLiteral("Choose Ambient or Radio"));
    // Only sounds that are heard are said to play: a player may take
    // seconds to answer, and may then refuse.
    if (ambient.isPlaying()) {
        const qsizetype playing = ambient.playingCount();
        if (playing == 1)
            return localized(QStringLiteral("Ambient soundscape"));
        return L10n::plural(QStringLiteral("soundscapes.playingCount"), playing, QStringLiteral("%d sound playing"),
                            QStringLiteral("%d sounds playing"));
    }
    if (ambient.isStarting())
        return localized(QStringLiteral("Starting..."));
    return localized(QStringLiteral("Paused"));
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
