#pragma once

#include "QuranCustomStationError.h"
#include "QuranPlayerStatus.h"
#include "QuranRadioStation.h"
#include "base/ScheduledWork.h"

#include <QObject>

#include <memory>
#include <optional>
#include <variant>

class Clock;
class Preferences;
class StreamPlayer;
class StreamPlayerFactory;

// The live radio: the built-in station and up to three of the user's, the
// chosen station and volume (kept in the settings), and playback of one
// station at a time, falling back through its stream addresses.
//
// Main thread only. Every change emits changed().
class QuranAudioManager : public QObject
{
    Q_OBJECT
public:
    QuranAudioManager(Preferences &preferences, StreamPlayerFactory &players, Clock &clock, QObject *parent = nullptr);
    ~QuranAudioManager() override;

    static constexpr int maximumCustomStations = 3;
    static constexpr double defaultVolume = 0.78;
    static constexpr std::chrono::milliseconds firstStatusCheck{450};
    static constexpr std::chrono::milliseconds startupTimeout{30000};

    // Stations and settings.
    const QList<QuranRadioStation> &customStations() const { return m_customStations; }
    bool isBahrainStationEnabled() const { return m_isBahrainStationEnabled; }
    void setIsBahrainStationEnabled(bool enabled);
    const QString &selectedStationID() const { return m_selectedStationID; }
    void setSelectedStationID(const QString &id);
    double volume() const { return m_volume; }
    void setVolume(double volume);

    QList<QuranRadioStation> stations() const;
    std::optional<QuranRadioStation> selectedStation() const;

    using SaveResult = std::variant<QuranRadioStation, QuranCustomStationError>;
    // id names the user station being edited; none adds a new one.
    SaveResult saveCustomStation(const std::optional<QString> &id, const QString &name, const QString &streamURLString);
    void removeCustomStation(const QString &id);

    // Playback.
    const QuranPlayerStatus &status() const { return m_status; }
    void setStatus(QuranPlayerStatus status);
    const std::optional<QuranRadioStation> &currentStation() const { return m_currentStation; }
    void setCurrentStation(std::optional<QuranRadioStation> station);

    void togglePlayPause();
    void resume();
    void selectStation(const QuranRadioStation &station);
    void stop();

    static QuranRadioStation bahrainStation();

Q_SIGNALS:
    void changed();

private:
    static QList<QuranRadioStation> loadCustomStations(const Preferences &preferences);
    static std::optional<QuranRadioStation> loadCustomStation(const Preferences &preferences);
    // Writes the list through to disk; false when it did not get there.
    bool persistCustomStations(const QList<QuranRadioStation> &stations);
    bool offers(const QString &id) const;

    void play(const QuranRadioStation &station, int streamIndex);
    void releasePlayer();
    bool isCurrentPlayer(quint64 generation) const { return m_player && generation == m_playerGeneration; }
    void onItemStatus(quint64 generation, const QuranRadioStation &station, int streamIndex, int itemStatus);
    void onTimeControlStatus(quint64 generation, int timeControlStatus);

    Preferences &m_preferences;
    StreamPlayerFactory &m_players;
    Clock &m_clock;

    QList<QuranRadioStation> m_customStations;
    bool m_isBahrainStationEnabled = true;
    QString m_selectedStationID;
    double m_volume = defaultVolume;

    QuranPlayerStatus m_status;
    std::optional<QuranRadioStation> m_currentStation;
    std::unique_ptr<StreamPlayer, void (*)(StreamPlayer *)> m_player;
    // Counts players made, so reports and checks of an earlier one are
    // recognised as late and ignored.
    quint64 m_playerGeneration = 0;
    ScheduledWork m_firstStatusCheck;
    ScheduledWork m_startupTimeout;
};
