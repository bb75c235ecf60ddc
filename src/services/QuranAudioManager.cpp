#include "QuranAudioManager.h"

#include "BuildInfo.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "base/Preferences.h"
#include "platform/StreamPlayer.h"
#include "platform/StreamPlayerFactory.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <algorithm>

QString errorDescription(QuranCustomStationError error)
{
    switch (error) {
    case QuranCustomStationError::missingName:
        return L10n::text(QStringLiteral("Enter a name for the station."), QStringLiteral("Enter a name for the station."));
    case QuranCustomStationError::invalidStreamURL:
        return L10n::text(QStringLiteral("Enter a valid HTTP or HTTPS live stream URL."),
                          QStringLiteral("Enter a valid HTTP or HTTPS live stream URL."));
    case QuranCustomStationError::stationLimitReached:
        return L10n::text(QStringLiteral("You can save up to 3 custom radio stations."),
                          QStringLiteral("You can save up to 3 custom radio stations."));
    case QuranCustomStationError::stationNotFound:
        return L10n::text(QStringLiteral("The radio station is no longer available."),
                          QStringLiteral("The radio station is no longer available."));
    case QuranCustomStationError::notStored:
        return L10n::text(QStringLiteral("The station could not be saved: the settings file cannot be written."),
                          QStringLiteral("The station could not be saved: the settings file cannot be written."));
    }
    return {};
}

namespace {

const QString volumeKey = QStringLiteral("quranVolume");
const QString bahrainEnabledKey = QStringLiteral("quranBahrainStationEnabled");
const QString stationIDKey = QStringLiteral("quranRadioStationID");
const QString customStationsKey = QStringLiteral("quranCustomRadioStationsV1");
const QString legacyNameKey = QStringLiteral("quranCustomRadioStationName");
const QString legacyStreamKey = QStringLiteral("quranCustomRadioStationStreamURL");
const QString bahrainID = QStringLiteral("bahrain");

bool isWebStreamURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// Parses an address the way the settings form and the earlier single-station
// keys need: strict, with an http(s) scheme and a host.
std::optional<QUrl> webStreamURL(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!isWebStreamURL(url))
        return std::nullopt;
    return url;
}

double clampedVolume(double volume)
{
    if (!(volume > 0))
        return 0;
    return volume > 1 ? 1 : volume;
}

void deletePlayerLater(StreamPlayer *player)
{
    // Reports of the player may be on the stack when it is released.
    if (player)
        player->deleteLater();
}

} // namespace

QuranAudioManager::QuranAudioManager(Preferences &preferences, StreamPlayerFactory &players, Clock &clock,
                                     QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_players(players)
    , m_clock(clock)
    , m_player(nullptr, deletePlayerLater)
{
    m_volume = preferences.number(volumeKey).value_or(defaultVolume);
    m_customStations = loadCustomStations(preferences);
    const QJsonValue storedEnabled = preferences.value(bahrainEnabledKey);
    m_isBahrainStationEnabled = storedEnabled.isBool() ? storedEnabled.toBool() : true;

    const QString defaultSelection = m_isBahrainStationEnabled ? bahrainID
        : m_customStations.isEmpty()                          ? QString()
                                                               : m_customStations.first().id;
    const QString storedSelection = preferences.string(stationIDKey).value_or(defaultSelection);
    m_selectedStationID = offers(storedSelection) ? storedSelection : defaultSelection;
    if (m_selectedStationID != storedSelection)
        m_preferences.setValue(stationIDKey, m_selectedStationID);
}

QuranAudioManager::~QuranAudioManager() = default;

QuranRadioStation QuranAudioManager::bahrainStation()
{
    static const QuranRadioStation station = [] {
        QuranRadioStation value;
        value.id = bahrainID;
        value.nameArabic = QStringLiteral("راديو البحرين للقرآن الكريم");
        value.nameEnglish = QStringLiteral("Bahrain Quran Radio");
        value.country = QStringLiteral("Bahrain");
        // The hosts are the station's own and come with the build; without
        // them the station is still listed, and playing it reports the
        // network as unavailable.
        value.streamURL = QUrl(QStringLiteral("https://") + QString::fromUtf8(BuildInfo::quranStreamHost)
                               + QStringLiteral(":443/live/ngrp:radio-106-1_all/playlist.m3u8"));
        value.providerName = QStringLiteral("Bahrain Quran Radio");
        value.providerURL = QUrl(QStringLiteral("https://") + QString::fromUtf8(BuildInfo::quranPageHost)
                                 + QStringLiteral("/media-center/quran-kareem-106-1/?lang=en"));
        value.attributionText = QStringLiteral("Official Bahrain Quran Radio 106.1 stream");
        return value;
    }();
    return station;
}

// MARK: Stations and settings

bool QuranAudioManager::offers(const QString &id) const
{
    if (id == bahrainID)
        return m_isBahrainStationEnabled;
    for (const QuranRadioStation &station : m_customStations) {
        if (station.id == id)
            return true;
    }
    return false;
}

QList<QuranRadioStation> QuranAudioManager::stations() const
{
    QList<QuranRadioStation> result;
    if (m_isBahrainStationEnabled)
        result.append(bahrainStation());
    result.append(m_customStations);
    return result;
}

std::optional<QuranRadioStation> QuranAudioManager::selectedStation() const
{
    const QList<QuranRadioStation> offered = stations();
    for (const QuranRadioStation &station : offered) {
        if (station.id == m_selectedStationID)
            return station;
    }
    if (offered.isEmpty())
        return std::nullopt;
    return offered.first();
}

QList<QuranRadioStation> QuranAudioManager::loadCustomStations(const Preferences &preferences)
{
    const QJsonValue stored = preferences.value(customStationsKey);
    if (stored.isArray()) {
        QList<QuranRadioStation> decoded;
        bool complete = true;
        for (const QJsonValue &element : stored.toArray()) {
            const std::optional<QuranRadioStation> station = QuranRadioStation::fromJson(element);
            if (!station) {
                complete = false;
                break;
            }
            decoded.append(*station);
        }
        if (complete) {
            QList<QuranRadioStation> kept;
            QSet<QString> ids;
            for (QuranRadioStation station : std::as_const(decoded)) {
                const bool customID = station.id == u"custom" || station.id.startsWith(u"custom-");
                if (station.nameEnglish.trimmed().isEmpty() || !isWebStreamURL(station.streamURL) || !customID
                    || ids.contains(station.id))
                    continue;
                // The player falls back to these by itself: they pass the
                // same check as the main address, and one that does not is
                // left out.
                station.fallbackStreamURLs.removeIf([](const QUrl &url) { return !isWebStreamURL(url); });
                ids.insert(station.id);
                kept.append(station);
            }
            return kept.mid(0, maximumCustomStations);
        }
    }
    if (const std::optional<QuranRadioStation> legacy = loadCustomStation(preferences))
        return {*legacy};
    return {};
}

std::optional<QuranRadioStation> QuranAudioManager::loadCustomStation(const Preferences &preferences)
{
    const QString name = preferences.string(legacyNameKey).value_or(QString()).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    const std::optional<QUrl> address = webStreamURL(preferences.string(legacyStreamKey).value_or(QString()));
    if (!address)
        return std::nullopt;
    return QuranRadioStation::custom(QStringLiteral("custom"), name, *address);
}

bool QuranAudioManager::persistCustomStations(const QList<QuranRadioStation> &stations)
{
    QJsonArray array;
    for (const QuranRadioStation &station : stations)
        array.append(station.toJson());
    m_preferences.setValue(customStationsKey, array);
    if (stations.isEmpty()) {
        m_preferences.remove(legacyNameKey);
        m_preferences.remove(legacyStreamKey);
    } else {
        m_preferences.setValue(legacyNameKey, stations.first().nameEnglish);
        m_preferences.setValue(legacyStreamKey, stations.first().streamURL.toString(QUrl::FullyEncoded));
    }
    m_preferences.flush();
    return m_preferences.isWritable();
}

QuranAudioManager::SaveResult QuranAudioManager::saveCustomStation(const std::optional<QString> &id,
                                                                   const QString &name,
                                                                   const QString &streamURLString)
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return QuranCustomStationError::missingName;
    const std::optional<QUrl> address = webStreamURL(streamURLString.trimmed());
    if (!address)
        return QuranCustomStationError::invalidStreamURL;

    QString stationID;
    if (id) {
        const bool known = std::any_of(m_customStations.cbegin(), m_customStations.cend(),
                                       [&id](const QuranRadioStation &station) { return station.id == *id; });
        if (!known)
            return QuranCustomStationError::stationNotFound;
        stationID = *id;
    } else {
        if (m_customStations.size() >= maximumCustomStations)
            return QuranCustomStationError::stationLimitReached;
        stationID = m_customStations.isEmpty()
            ? QStringLiteral("custom")
            : QStringLiteral("custom-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    }

    const QuranRadioStation saved = QuranRadioStation::custom(stationID, trimmedName, *address);
    QList<QuranRadioStation> updated = m_customStations;
    auto existing = std::find_if(updated.begin(), updated.end(),
                                 [&stationID](const QuranRadioStation &station) { return station.id == stationID; });
    if (existing != updated.end())
        *existing = saved;
    else
        updated.append(saved);

    // Saved means on disk: a settings file that cannot be written keeps
    // nothing for the next start, so nothing changes now either.
    if (!m_preferences.isWritable())
        return QuranCustomStationError::notStored;
    if (!persistCustomStations(updated)) {
        persistCustomStations(m_customStations);
        return QuranCustomStationError::notStored;
    }
    // An edited station is not restarted with its new address.
    if (m_currentStation && m_currentStation->id == stationID)
        stop();
    m_customStations = updated;
    Q_EMIT changed();
    if (m_selectedStationID.isEmpty())
        setSelectedStationID(stationID);
    return saved;
}

void QuranAudioManager::removeCustomStation(const QString &id)
{
    const bool known = std::any_of(m_customStations.cbegin(), m_customStations.cend(),
                                   [&id](const QuranRadioStation &station) { return station.id == id; });
    if (!known)
        return;
    QList<QuranRadioStation> remaining = m_customStations;
    remaining.removeIf([&id](const QuranRadioStation &station) { return station.id == id; });
    persistCustomStations(remaining);

    const bool playing = m_currentStation && m_currentStation->id == id;
    const bool repairSelection = m_selectedStationID == id || playing;
    if (playing)
        stop();
    m_customStations = remaining;
    Q_EMIT changed();
    if (repairSelection) {
        if (!m_customStations.isEmpty())
            setSelectedStationID(m_customStations.first().id);
        else
            setSelectedStationID(m_isBahrainStationEnabled ? bahrainID : QString());
    }
}

void QuranAudioManager::setIsBahrainStationEnabled(bool enabled)
{
    m_isBahrainStationEnabled = enabled;
    m_preferences.setValue(bahrainEnabledKey, enabled);
    Q_EMIT changed();
    if (enabled) {
        if (m_selectedStationID.isEmpty())
            setSelectedStationID(bahrainID);
        return;
    }
    if (m_currentStation && m_currentStation->id == bahrainID)
        stop();
    if (m_selectedStationID == bahrainID)
        setSelectedStationID(m_customStations.isEmpty() ? QString() : m_customStations.first().id);
}

void QuranAudioManager::setSelectedStationID(const QString &id)
{
    m_selectedStationID = id;
    m_preferences.setValue(stationIDKey, id);
    Q_EMIT changed();
}

void QuranAudioManager::setVolume(double volume)
{
    m_volume = volume;
    const double clamped = clampedVolume(volume);
    m_preferences.setValue(volumeKey, clamped);
    if (m_player)
        m_player->setVolume(clamped);
    Q_EMIT changed();
}

// MARK: Playback

void QuranAudioManager::setStatus(QuranPlayerStatus status)
{
    m_status = std::move(status);
    Q_EMIT changed();
}

void QuranAudioManager::setCurrentStation(std::optional<QuranRadioStation> station)
{
    m_currentStation = std::move(station);
    Q_EMIT changed();
}

void QuranAudioManager::togglePlayPause()
{
    switch (m_status.kind) {
    case QuranPlayerStatus::Kind::loading:
        return;
    case QuranPlayerStatus::Kind::playing:
        if (m_player)
            m_player->pause();
        setStatus(QuranPlayerStatus::paused());
        return;
    case QuranPlayerStatus::Kind::paused:
        resume();
        return;
    case QuranPlayerStatus::Kind::idle:
    case QuranPlayerStatus::Kind::networkUnavailable:
    case QuranPlayerStatus::Kind::error:
        if (const std::optional<QuranRadioStation> station = selectedStation())
            play(*station, 0);
        return;
    }
}

void QuranAudioManager::resume()
{
    if (m_player) {
        setStatus(QuranPlayerStatus::loading());
        m_player->play();
        return;
    }
    if (const std::optional<QuranRadioStation> station = selectedStation())
        play(*station, 0);
}

void QuranAudioManager::selectStation(const QuranRadioStation &station)
{
    if (!offers(station.id))
        return;
    setSelectedStationID(station.id);
    const QuranPlayerStatus::Kind kind = m_status.kind;
    if (kind == QuranPlayerStatus::Kind::playing || kind == QuranPlayerStatus::Kind::paused
        || kind == QuranPlayerStatus::Kind::loading) {
        // The offered copy, so an edited station plays its current address.
        for (const QuranRadioStation &offered : stations()) {
            if (offered.id == station.id) {
                play(offered, 0);
                return;
            }
        }
    }
}

void QuranAudioManager::stop()
{
    releasePlayer();
    setCurrentStation(std::nullopt);
    setStatus(QuranPlayerStatus::idle());
}

void QuranAudioManager::releasePlayer()
{
    m_startupTimeout.cancel();
    m_firstStatusCheck.cancel();
    if (m_player) {
        m_player->disconnect(this);
        m_player->pause();
        m_player.reset();
    }
}

void QuranAudioManager::play(const QuranRadioStation &station, int streamIndex)
{
    const QList<QUrl> addresses = station.streamAddresses();
    if (streamIndex < 0 || streamIndex >= addresses.size()) {
        releasePlayer();
        // A build that names no host for the built-in station can never
        // reach it; blaming the network would send the user looking there.
        const bool addressed = std::any_of(addresses.cbegin(), addresses.cend(),
                                           [](const QUrl &address) { return !address.host().isEmpty(); });
        setStatus(addressed ? QuranPlayerStatus::networkUnavailable()
                            : QuranPlayerStatus::error(L10n::text(QStringLiteral("This build has no address for this station."),
                                                                  QStringLiteral("This build has no address for this station."))));
        return;
    }

    releasePlayer();
    setStatus(QuranPlayerStatus::loading());
    setCurrentStation(station);

    m_player.reset(m_players.create(addresses.at(streamIndex), clampedVolume(m_volume)).release());
    const quint64 generation = ++m_playerGeneration;
    if (!m_player)
        return;

    connect(m_player.get(), &StreamPlayer::itemStatusChanged, this,
            [this, generation, station, streamIndex](StreamPlayer::ItemStatus itemStatus) {
                onItemStatus(generation, station, streamIndex, int(itemStatus));
            });
    connect(m_player.get(), &StreamPlayer::timeControlStatusChanged, this,
            [this, generation](StreamPlayer::TimeControlStatus timeControl) {
                onTimeControlStatus(generation, int(timeControl));
            });

    m_player->play();

    m_firstStatusCheck = m_clock.after(firstStatusCheck, [this, generation] {
        if (!isCurrentPlayer(generation))
            return;
        if (m_player->timeControlStatus() == StreamPlayer::TimeControlStatus::playing)
            setStatus(QuranPlayerStatus::playing());
        else if (m_status.kind != QuranPlayerStatus::Kind::playing)
            setStatus(QuranPlayerStatus::loading());
    });
    m_startupTimeout = m_clock.after(startupTimeout, [this, generation, station, streamIndex] {
        if (!isCurrentPlayer(generation))
            return;
        if (m_player->timeControlStatus() == StreamPlayer::TimeControlStatus::playing)
            setStatus(QuranPlayerStatus::playing());
        else if (m_status.kind == QuranPlayerStatus::Kind::loading)
            play(station, streamIndex + 1);
    });
}

void QuranAudioManager::onItemStatus(quint64 generation, const QuranRadioStation &station, int streamIndex,
                                     int itemStatus)
{
    if (!isCurrentPlayer(generation))
        return;
    switch (StreamPlayer::ItemStatus(itemStatus)) {
    case StreamPlayer::ItemStatus::unknown:
        setStatus(QuranPlayerStatus::loading());
        break;
    case StreamPlayer::ItemStatus::readyToPlay:
        m_player->play();
        break;
    case StreamPlayer::ItemStatus::failed:
        play(station, streamIndex + 1);
        break;
    case StreamPlayer::ItemStatus::noSoundDevice:
        // No other address would sound either, and the network is not to
        // blame.
        releasePlayer();
        setStatus(QuranPlayerStatus::error(L10n::text(QStringLiteral("Amvo could not play this sound."),
                                                      QStringLiteral("Amvo could not play this sound."))));
        break;
    }
}

void QuranAudioManager::onTimeControlStatus(quint64 generation, int timeControlStatus)
{
    if (!isCurrentPlayer(generation))
        return;
    switch (StreamPlayer::TimeControlStatus(timeControlStatus)) {
    case StreamPlayer::TimeControlStatus::waitingToPlay:
        setStatus(QuranPlayerStatus::loading());
        break;
    case StreamPlayer::TimeControlStatus::playing:
        setStatus(QuranPlayerStatus::playing());
        break;
    case StreamPlayer::TimeControlStatus::paused:
        if (m_status.kind == QuranPlayerStatus::Kind::playing)
            setStatus(QuranPlayerStatus::paused());
        break;
    }
}
