/*
 * Turns the radio service's present state into the words, symbol and colour role a player card
 * shows. Nothing is kept between calls, so a caller has to ask again whenever the service changes.
 * The titles and the attribution follow the station, the button and the status line mainly the
 * status kind. Fixed English texts go through one lookup helper, while station names and error
 * messages pass through as they come.
 */
#include "cards/soundscapes/QuranPlayerModel.h"

#include "core/L10n.h"
#include "services/QuranAudioManager.h"

namespace {

using Kind = QuranPlayerStatus::Kind;

// The English text is both the lookup key and the wording, so rewording a string here also changes
// the key its translation is found under.
QString localized(const QString &english)
{
    return L10n::text(english, english);
}

// The station the titles and the attribution name: the one playing (or
// last started) before the one chosen.
std::optional<QuranRadioStation> namedStation(const QuranAudioManager &radio)
{
    if (radio.currentStation())
        return radio.currentStation();
    // This may be empty as well, which sends the callers to their fallback texts.
    return radio.selectedStation();
}

} // namespace

namespace QuranPlayerModel {

QString titleArabic(const QuranAudioManager &radio)
{
    if (const std::optional<QuranRadioStation> station = namedStation(radio))
        return station->nameArabic;
    return localized(QStringLiteral("No station enabled"));
}

QString titleEnglish(const QuranAudioManager &radio)
{
    if (const std::optional<QuranRadioStation> station = namedStation(radio))
        return station->nameEnglish;
    return localized(QStringLiteral("Add a station in Settings"));
}

QString attribution(const QuranAudioManager &radio)
{
    if (const std::optional<QuranRadioStation> station = namedStation(radio))
        return localized(station->attributionText); // stored in English, shown in the interface language
    return localized(QStringLiteral("No radio station enabled"));
}

QString primaryButtonTitle(const QuranAudioManager &radio)
{
    switch (radio.status().kind) {
    case Kind::playing: return localized(QStringLiteral("Pause"));
    case Kind::loading: return localized(QStringLiteral("Loading"));
    // Idle, paused, networkUnavailable and error all land here, so a failed stream offers Play
    // again.
    default: return localized(QStringLiteral("Play"));
    }
}

QString primaryButtonSymbol(const QuranAudioManager &radio)
{
    switch (radio.status().kind) {
    case Kind::playing: return QStringLiteral("pause.fill");
    case Kind::loading: return QStringLiteral("hourglass");
    default: return QStringLiteral("play.fill");
    }
}

bool primaryButtonEnabled(const QuranAudioManager &radio)
{
    // What counts is a chosen station, not merely a current one.
    return radio.status().kind != Kind::loading && radio.selectedStation().has_value();
}

QString statusText(const QuranAudioManager &radio)
{
    // Only the idle texts are translated; the player's own reports stay as
    // the stream player words them.
    switch (radio.status().kind) {
    case Kind::idle:
        return radio.selectedStation() ? localized(QStringLiteral("Choose a station and press play."))
                                       : localized(QStringLiteral("No radio station is enabled."));
    case Kind::loading: return localized(QStringLiteral("Tuning live stream..."));
    case Kind::playing: return localized(QStringLiteral("Live stream playing."));
    case Kind::paused: return localized(QStringLiteral("Paused"));
    case Kind::networkUnavailable: return localized(QStringLiteral("Qur'an radio requires an internet connection."));
    // The one status text returned without a lookup.
    case Kind::error: return radio.status().message;
    }
    // Reached only by a kind that has no case above; the line is then empty.
    return {};
}

StatusColour statusColour(const QuranAudioManager &radio)
{
    // Gives a role rather than a colour, leaving the scheme to the caller; idle, loading and
    // paused share the secondary one.
    switch (radio.status().kind) {
    case Kind::playing: return StatusColour::tint;
    case Kind::networkUnavailable:
    case Kind::error: return StatusColour::orange;
    default: return StatusColour::secondary;
    }
}

} // namespace QuranPlayerModel
