/*
 * Drives the radio manager with a fake clock, fake players and preferences held in memory, so no
 * sound, network or real waiting is involved. manager() builds the object under test from stored
 * settings; a test then acts through its public calls, plays the part of the stream player by
 * sending reports by hand, and moves the clock to make timed checks fall due. The results are read
 * from the manager's status and selection, from the players it asked for and from what it stored.
 * The first group covers stations and settings, the second playback.
 */
#include "services/QuranAudioManager.h"

#include "FakeClock.h"
#include "FakeStreamPlayer.h"
#include "MemoryPreferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Status = QuranPlayerStatus;
using TimeControl = StreamPlayer::TimeControlStatus;
using Item = StreamPlayer::ItemStatus;

// Goes through the station's own toJson, so the records follow the stored format. Blank names,
// foreign ids and ftp addresses pass through here unrefused, which lets tests store records that
// loading has to reject.
QJsonObject storedStation(const QString &id, const QString &name, const QString &url)
{
    return QuranRadioStation::custom(id, name, QUrl(url)).toJson().toObject();
}

class QuranAudioManagerTest : public testing::Test
{
protected:
    // Acts as a program start with the given stored settings. Another call replaces both the
    // preferences and the manager, so a reference from an earlier call must not be used after it.
    QuranAudioManager &manager(QJsonObject stored = {})
    {
        preferences = std::make_unique<MemoryPreferences>(std::move(stored));
        m_manager = std::make_unique<QuranAudioManager>(*preferences, players, clock);
        return *m_manager;
    }

    // Players released by the manager go at the next turn of the event loop.
    void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // An id of nullopt asks for a new station. A refusal is reported by the expectation, and
    // std::get then throws, so the test cannot go on with a station that was not saved.
    QuranRadioStation addStation(QuranAudioManager &radio, const QString &name, const QString &url)
    {
        auto saved = radio.saveCustomStation(std::nullopt, name, url);
        EXPECT_TRUE(std::holds_alternative<QuranRadioStation>(saved));
        return std::get<QuranRadioStation>(saved);
    }

    // The manager is given references to the other three, so it is declared last and destroyed
    // first.
    FakeClock clock;
    FakeStreamPlayerFactory players;
    std::unique_ptr<MemoryPreferences> preferences;
    std::unique_ptr<QuranAudioManager> m_manager;
};

// MARK: Stations and settings

TEST_F(QuranAudioManagerTest, FirstStartOffersTheBuiltInStationWithoutWritingAnything)
{
    QuranAudioManager &radio = manager();
    EXPECT_EQ(radio.volume(), 0.78);
    EXPECT_TRUE(radio.isBahrainStationEnabled());
    ASSERT_EQ(radio.stations().size(), 1);
    EXPECT_EQ(radio.stations()[0].id, QStringLiteral("bahrain"));
    EXPECT_EQ(radio.selectedStationID(), QStringLiteral("bahrain"));
    // Defaults are only used, not stored, so a first start leaves the preferences untouched.
    EXPECT_TRUE(preferences->writes.isEmpty());
    EXPECT_EQ(radio.status(), Status::idle());
    // The selected station is the one that would be played; the current station is the one in use
    // by the player, and nothing has been started yet.
    EXPECT_FALSE(radio.currentStation());
}

TEST_F(QuranAudioManagerTest, StoredSelectionOfAMissingStationIsCorrectedAndWritten)
{
    // The stored id matches no offered station. The manager not only falls back but also stores
    // the replacement, so the next start finds a valid id.
    QuranAudioManager &radio = manager({{"quranRadioStationID", "custom-GONE"}});
    EXPECT_EQ(radio.selectedStationID(), QStringLiteral("bahrain"));
    EXPECT_EQ(preferences->value(QStringLiteral("quranRadioStationID")).toString(), QStringLiteral("bahrain"));
}

TEST_F(QuranAudioManagerTest, WithNothingOfferedThereIsNoSelection)
{
    // The built-in station is off and there are no user stations, so the list is empty and the
    // selection has nothing to fall back to.
    QuranAudioManager &radio = manager({{"quranBahrainStationEnabled", false}});
    EXPECT_TRUE(radio.stations().isEmpty());
    EXPECT_FALSE(radio.selectedStation());
    EXPECT_EQ(radio.selectedStationID(), QString());

    // A selection naming no offered station falls back to the first offered one.
    radio.setIsBahrainStationEnabled(true);
    // "custom" is the id the first user station would get, but none has been saved here.
    radio.setSelectedStationID(QStringLiteral("custom"));
    ASSERT_TRUE(radio.selectedStation());
    EXPECT_EQ(radio.selectedStation()->id, QStringLiteral("bahrain"));
}

TEST_F(QuranAudioManagerTest, UserStationsGetTheirIdentifiersAndAreLimitedToThree)
{
    QuranAudioManager &radio = manager();
    // The first user station gets the plain id "custom", the same one a station loaded from the
    // earlier single-station keys has. The name is trimmed before it is kept.
    const QuranRadioStation first = addStation(radio, QStringLiteral("  First "), QStringLiteral("https://a.example/live"));
    // The scheme is accepted in upper case too.
    const QuranRadioStation second = addStation(radio, QStringLiteral("Second"), QStringLiteral("HTTP://b.example/live"));
    const QuranRadioStation third = addStation(radio, QStringLiteral("Third"), QStringLiteral("http://c.example:8000/s"));

    EXPECT_EQ(first.id, QStringLiteral("custom"));
    EXPECT_EQ(first.nameEnglish, QStringLiteral("First"));
    EXPECT_EQ(first.country, QStringLiteral("Custom Station"));
    EXPECT_EQ(first.attributionText, QStringLiteral("Custom live stream"));
    // The hex digits must be upper case, since the expression is case-sensitive.
    const QRegularExpression uuidID(QStringLiteral("^custom-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(uuidID.match(second.id).hasMatch()) << second.id.toStdString();
    EXPECT_TRUE(uuidID.match(third.id).hasMatch());
    EXPECT_NE(second.id, third.id);

    // The limit counts user stations only: the built-in one is on as well, yet three are accepted
    // and the fourth is refused.
    auto fourth = radio.saveCustomStation(std::nullopt, QStringLiteral("Fourth"), QStringLiteral("https://d.example"));
    ASSERT_TRUE(std::holds_alternative<QuranCustomStationError>(fourth));
    EXPECT_EQ(std::get<QuranCustomStationError>(fourth), QuranCustomStationError::stationLimitReached);

    // Editing passes an existing id, so it is allowed with the list full, and the station keeps
    // its place as the third.
    auto edited = radio.saveCustomStation(third.id, QStringLiteral("Third again"), QStringLiteral("https://e.example"));
    ASSERT_TRUE(std::holds_alternative<QuranRadioStation>(edited));
    EXPECT_EQ(radio.customStations().size(), 3);
    EXPECT_EQ(radio.customStations()[2].nameEnglish, QStringLiteral("Third again"));

    // Everything survives a restart, and the earlier keys mirror the first station.
    EXPECT_EQ(preferences->value(QStringLiteral("quranCustomRadioStationName")).toString(), QStringLiteral("First"));
    EXPECT_EQ(preferences->value(QStringLiteral("quranCustomRadioStationStreamURL")).toString(),
              QStringLiteral("https://a.example/live"));
    // A second manager over the same preferences acts as the restart. It must load all three
    // stations, with the third as edited.
    QuranAudioManager reloaded(*preferences, players, clock);
    EXPECT_EQ(reloaded.customStations(), radio.customStations());
}

TEST_F(QuranAudioManagerTest, InvalidInputIsRefusedInTheOrderNameAddressIdentifier)
{
    QuranAudioManager &radio = manager();
    // The first case has both a blank name and an ftp address and expects missingName, which shows
    // that the name is checked first. The last has a good name and address, so only its unknown id
    // is left to be refused.
    const struct
    {
        std::optional<QString> id;
        const char *name;
        const char *url;
        QuranCustomStationError error;
    } cases[] = {
        {std::nullopt, "   ", "ftp://x.example", QuranCustomStationError::missingName},
        {std::nullopt, "A", "ftp://x.example/live", QuranCustomStationError::invalidStreamURL},
        {std::nullopt, "A", "https://", QuranCustomStationError::invalidStreamURL},
        {std::nullopt, "A", "not a url", QuranCustomStationError::invalidStreamURL},
        {QStringLiteral("custom-NOPE"), "A", "https://x.example", QuranCustomStationError::stationNotFound},
    };
    for (const auto &testCase : cases) {
        // The addresses are all different, so the address alone tells which case failed.
        SCOPED_TRACE(testCase.url);
        auto result = radio.saveCustomStation(testCase.id, QString::fromUtf8(testCase.name), QString::fromUtf8(testCase.url));
        ASSERT_TRUE(std::holds_alternative<QuranCustomStationError>(result));
        EXPECT_EQ(std::get<QuranCustomStationError>(result), testCase.error);
    }
    EXPECT_TRUE(radio.customStations().isEmpty());
    // A refused station must leave nothing behind, neither in the list nor in storage.
    EXPECT_TRUE(preferences->writes.isEmpty());
    EXPECT_EQ(errorDescription(QuranCustomStationError::invalidStreamURL),
              QStringLiteral("Enter a valid HTTP or HTTPS live stream URL."));
}

TEST_F(QuranAudioManagerTest, RemovingTheSelectedStationRepairsTheSelection)
{
    QuranAudioManager &radio = manager();
    const QuranRadioStation first = addStation(radio, QStringLiteral("First"), QStringLiteral("https://a.example"));
    const QuranRadioStation second = addStation(radio, QStringLiteral("Second"), QStringLiteral("https://b.example"));

    // The built-in station is still offered, yet the selection goes to the remaining user station
    // first and to the built-in one only when no user station is left.
    radio.setSelectedStationID(second.id);
    radio.removeCustomStation(second.id);
    EXPECT_EQ(radio.selectedStationID(), first.id);

    radio.removeCustomStation(first.id);
    EXPECT_EQ(radio.selectedStationID(), QStringLiteral("bahrain"));
    // The list is stored as an empty array while the earlier keys are removed, so the name and
    // address of the deleted station do not stay behind in them.
    EXPECT_EQ(preferences->value(QStringLiteral("quranCustomRadioStationsV1")), QJsonValue(QJsonArray()));
    EXPECT_FALSE(preferences->contains(QStringLiteral("quranCustomRadioStationName")));
    EXPECT_FALSE(preferences->contains(QStringLiteral("quranCustomRadioStationStreamURL")));

    // Earlier writes are forgotten, so the check sees only what removing an unknown id does, which
    // is nothing.
    preferences->writes.clear();
    radio.removeCustomStation(QStringLiteral("custom-UNKNOWN"));
    EXPECT_TRUE(preferences->writes.isEmpty());
}

TEST_F(QuranAudioManagerTest, StoredStationsAreCheckedWhenLoaded)
{
    // All four records are valid, so only the limit of three can drop one: it holds for loading as
    // well as for saving.
    QJsonArray four;
    four.append(storedStation(QStringLiteral("custom"), QStringLiteral("One"), QStringLiteral("https://1.example")));
    four.append(storedStation(QStringLiteral("custom-A"), QStringLiteral("Two"), QStringLiteral("https://2.example")));
    four.append(storedStation(QStringLiteral("custom-B"), QStringLiteral("Three"), QStringLiteral("https://3.example")));
    four.append(storedStation(QStringLiteral("custom-C"), QStringLiteral("Four"), QStringLiteral("https://4.example")));
    EXPECT_EQ(manager({{"quranCustomRadioStationsV1", four}}).customStations().size(), 3);

    // Invalid records are skipped one by one.
    QJsonArray mixed;
    // Each bad record breaks one rule: an id that is not a user station's, a blank name, an ftp
    // address, and an id already taken. Of the two with "custom-C" the earlier one wins, so one of
    // the five is left.
    mixed.append(storedStation(QStringLiteral("bahrain"), QStringLiteral("Wrong id"), QStringLiteral("https://1.example")));
    mixed.append(storedStation(QStringLiteral("custom-A"), QStringLiteral("  "), QStringLiteral("https://2.example")));
    mixed.append(storedStation(QStringLiteral("custom-B"), QStringLiteral("Ftp"), QStringLiteral("ftp://3.example")));
    mixed.append(storedStation(QStringLiteral("custom-C"), QStringLiteral("Good"), QStringLiteral("https://4.example")));
    mixed.append(storedStation(QStringLiteral("custom-C"), QStringLiteral("Twin"), QStringLiteral("https://5.example")));
    const QList<QuranRadioStation> kept = manager({{"quranCustomRadioStationsV1", mixed}}).customStations();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].nameEnglish, QStringLiteral("Good"));

    // Fallback addresses pass the main address's check; those that do not
    // are left out, the station kept.
    QJsonObject withFallbacks =
        storedStation(QStringLiteral("custom"), QStringLiteral("Fallbacks"), QStringLiteral("https://1.example"));
    withFallbacks.insert(QStringLiteral("fallbackStreamURLs"),
                         QJsonArray{QStringLiteral("file:///etc/passwd"), QStringLiteral("http://2.example/live"),
                                    QStringLiteral("rtsp://3.example/live"), QStringLiteral("https:///no-host"),
                                    QStringLiteral("data:audio/mpeg,abc"), QStringLiteral("HTTPS://4.example/x")});
    const QList<QuranRadioStation> checked =
        manager({{"quranCustomRadioStationsV1", QJsonArray{withFallbacks}}}).customStations();
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0].fallbackStreamURLs,
              (QList<QUrl>{QUrl(QStringLiteral("http://2.example/live")), QUrl(QStringLiteral("HTTPS://4.example/x"))}));

    // One record that does not decode drops the whole list for the earlier keys.
    QJsonObject noCountry = storedStation(QStringLiteral("custom"), QStringLiteral("One"), QStringLiteral("https://1.example"));
    // A record without its country cannot be decoded at all, unlike the records above, which
    // decode but hold values that are refused.
    noCountry.remove(QStringLiteral("country"));
    // The earlier keys yield a single station with the id "custom" and the name trimmed from " Old
    // " to "Old".
    const QList<QuranRadioStation> legacy = manager({{"quranCustomRadioStationsV1", QJsonArray{noCountry}},
                                                     {"quranCustomRadioStationName", " Old "},
                                                     {"quranCustomRadioStationStreamURL", "http://old.example/live"}})
                                                .customStations();
    ASSERT_EQ(legacy.size(), 1);
    EXPECT_EQ(legacy[0].id, QStringLiteral("custom"));
    EXPECT_EQ(legacy[0].nameEnglish, QStringLiteral("Old"));
    EXPECT_EQ(legacy[0].streamURL, QUrl(QStringLiteral("http://old.example/live")));
}

// MARK: Playback

TEST_F(QuranAudioManagerTest, PlayingStartsLoadingAndFollowsThePlayersReports)
{
    QuranAudioManager &radio = manager();
    // With nothing playing, the toggle starts the selected station. The status turns to loading at
    // once, before the player has reported anything.
    radio.togglePlayPause();

    EXPECT_EQ(radio.status(), Status::loading());
    ASSERT_TRUE(radio.currentStation());
    EXPECT_EQ(radio.currentStation()->id, QStringLiteral("bahrain"));
    ASSERT_EQ(players.created.size(), 1);
    FakeStreamPlayer *player = players.last();
    EXPECT_EQ(player->address, QuranAudioManager::bahrainStation().streamURL);
    EXPECT_EQ(player->volume, 0.78);
    EXPECT_EQ(player->playCalls, 1);

    player->reportItem(Item::readyToPlay);
    // play() is called once at the start and again when the item becomes ready. Readiness alone
    // does not count as playing; the status waits for the time control report.
    EXPECT_EQ(player->playCalls, 2);
    player->reportTimeControl(TimeControl::playing);
    EXPECT_EQ(radio.status(), Status::playing());
    // A stream that has to wait for data again goes back to loading and keeps its player.
    player->reportTimeControl(TimeControl::waitingToPlay);
    EXPECT_EQ(radio.status(), Status::loading());
}

TEST_F(QuranAudioManagerTest, FailingAddressesFallBackInOrderThenGiveUp)
{
    // saveCustomStation takes no fallback addresses, so the station is placed in storage before
    // the manager is built.
    QJsonObject stored = storedStation(QStringLiteral("custom"), QStringLiteral("Three ways"), QStringLiteral("https://a.example/1"));
    stored.insert(QStringLiteral("fallbackStreamURLs"),
                  QJsonArray{QStringLiteral("https://b.example/2"), QStringLiteral("https://c.example/3")});
    QuranAudioManager &radio = manager({{"quranCustomRadioStationsV1", QJsonArray{stored}},
                                        {"quranRadioStationID", "custom"}});
    radio.togglePlayPause();
    // Each address gets a player of its own, so the number of players created tells how many
    // addresses have been tried.
    ASSERT_EQ(players.created.size(), 1);
    EXPECT_EQ(players.last()->address, QUrl(QStringLiteral("https://a.example/1")));

    // The item fails: the next address at once.
    players.last()->reportItem(Item::failed);
    ASSERT_EQ(players.created.size(), 2);
    EXPECT_EQ(players.last()->address, QUrl(QStringLiteral("https://b.example/2")));
    EXPECT_EQ(radio.status(), Status::loading());

    // Still loading 30 s after its start: the next address.
    clock.advance(std::chrono::milliseconds(29999));
    // 29,999 ms is still within the limit, and the next millisecond completes the 30 s. The clock
    // had not moved before the second address began, so a check set for the first address would
    // fall due at the same moment; it must not skip one more address, hence three players and not
    // four.
    EXPECT_EQ(players.created.size(), 2);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_EQ(players.created.size(), 3);
    EXPECT_EQ(players.last()->address, QUrl(QStringLiteral("https://c.example/3")));

    // The last one fails: given up, the station still named.
    players.last()->reportItem(Item::failed);
    EXPECT_EQ(players.created.size(), 3);
    EXPECT_EQ(radio.status(), Status::networkUnavailable());
    ASSERT_TRUE(radio.currentStation());
    EXPECT_EQ(radio.currentStation()->id, QStringLiteral("custom"));
    // Released players are deleted through the event loop, so they have to be flushed before the
    // pointers read null. This covers the last player too: giving up lets go of it even though the
    // station stays named.
    flushDeletions();
    for (const auto &player : std::as_const(players.created))
        EXPECT_TRUE(player.isNull());

    // Playing again starts from the first address.
    radio.togglePlayPause();
    // The new attempt does not go on from the address that failed last but from the main one.
    EXPECT_EQ(players.last()->address, QUrl(QStringLiteral("https://a.example/1")));
}

// A machine with no sound device: no other address would be heard either,
// and the network is not to blame.
TEST_F(QuranAudioManagerTest, NoSoundDeviceIsSaidAndNoOtherAddressTried)
{
    // A fallback address is stored on purpose: without one, the single player expected below would
    // prove nothing.
    QJsonObject stored = storedStation(QStringLiteral("custom"), QStringLiteral("Two ways"), QStringLiteral("https://a.example/1"));
    stored.insert(QStringLiteral("fallbackStreamURLs"), QJsonArray{QStringLiteral("https://b.example/2")});
    QuranAudioManager &radio = manager({{"quranCustomRadioStationsV1", QJsonArray{stored}},
                                        {"quranRadioStationID", "custom"}});
    radio.togglePlayPause();
    ASSERT_EQ(players.created.size(), 1);
    // The item is ready first, so the address itself works and the report that follows is about
    // the sound output alone.
    players.last()->reportItem(Item::readyToPlay);
    players.last()->reportItem(Item::noSoundDevice);

    EXPECT_EQ(players.created.size(), 1);
    EXPECT_EQ(radio.status(), Status::error(QStringLiteral("Amvo could not play this sound.")));
    ASSERT_TRUE(radio.currentStation());
    EXPECT_EQ(radio.currentStation()->id, QStringLiteral("custom"));
    // 60 s is well past the 30 s loading check, which must neither try the second address nor
    // replace the error text.
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(players.created.size(), 1);
    EXPECT_EQ(radio.status(), Status::error(QStringLiteral("Amvo could not play this sound.")));
}

TEST_F(QuranAudioManagerTest, TheBuiltInStationWithoutAHostSaysTheBuildHasNoAddress)
{
    // Test builds name no host for the built-in station.
    ASSERT_TRUE(QuranAudioManager::bahrainStation().streamURL.host().isEmpty());
    QuranAudioManager &radio = manager();
    radio.togglePlayPause();
    ASSERT_EQ(players.created.size(), 1);
    // The same report ends in networkUnavailable for a station whose addresses have a host. Here
    // the host is empty, so the message names the build and not the network.
    players.last()->reportItem(Item::failed);

    EXPECT_EQ(radio.status(), Status::error(QStringLiteral("This build has no address for this station.")));
    ASSERT_TRUE(radio.currentStation());
    EXPECT_EQ(radio.currentStation()->id, QStringLiteral("bahrain"));
}

TEST_F(QuranAudioManagerTest, ReportsAndChecksOfAReleasedPlayerChangeNothing)
{
    QuranAudioManager &radio = manager();
    radio.togglePlayPause();
    // stop() releases the player, and the flush at the end deletes it. The guarded pointer turns
    // null then, where a plain one would dangle.
    QPointer<FakeStreamPlayer> released = players.last();
    radio.stop();
    EXPECT_EQ(radio.status(), Status::idle());
    EXPECT_FALSE(radio.currentStation());
    // The player is paused on release, because the object itself lives on until the event loop
    // deletes it.
    EXPECT_EQ(released->pauseCalls, 1);

    // Until that deletion the old player can still send reports. Neither "playing" nor "failed"
    // may bring the radio back or start another address.
    released->reportTimeControl(TimeControl::playing);
    released->reportItem(Item::failed);
    // Passes the 30 s at which a station still loading would move on to its next address.
    clock.advanceSeconds(31);
    EXPECT_EQ(radio.status(), Status::idle());
    EXPECT_EQ(players.created.size(), 1);
    flushDeletions();
    EXPECT_TRUE(released.isNull());
}

TEST_F(QuranAudioManagerTest, TimedChecksSeeAPlayerThatPlaysWithoutReporting)
{
    QuranAudioManager &radio = manager();
    radio.togglePlayPause();
    // Only the field is changed, so the manager can learn of it in no way but by looking at the
    // player itself.
    players.last()->timeControl = TimeControl::playing; // no report sent
    // 449 ms is just short of the first check that notices it, and one more millisecond reaches it
    // at 450 ms.
    clock.advance(std::chrono::milliseconds(449));
    EXPECT_EQ(radio.status(), Status::loading());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(radio.status(), Status::playing());
    // The clock now stands 30.45 s after the start, past the loading limit. Since the status is
    // playing by then, no further player is created.
    clock.advanceSeconds(30);
    EXPECT_EQ(players.created.size(), 1);
}

TEST_F(QuranAudioManagerTest, PauseAndResumeKeepTheSamePlayer)
{
    QuranAudioManager &radio = manager();
    radio.togglePlayPause();
    FakeStreamPlayer *player = players.last();

    // Nothing to pause before it plays, and a paused report while loading is ignored.
    radio.togglePlayPause();
    // While loading, the toggle neither pauses the player nor stops the radio.
    EXPECT_EQ(player->pauseCalls, 0);
    player->reportTimeControl(TimeControl::paused);
    EXPECT_EQ(radio.status(), Status::loading());

    player->reportTimeControl(TimeControl::playing);
    radio.togglePlayPause();
    // Pausing changes the status at once, without waiting for the player to report it.
    EXPECT_EQ(radio.status(), Status::paused());
    EXPECT_EQ(player->pauseCalls, 1);

    // The count is compared with its earlier value, so the check does not depend on how many
    // play() calls starting up took.
    const int playsBefore = player->playCalls;
    radio.togglePlayPause();
    // Resuming calls play() on the same player and shows loading until that player reports that it
    // is playing.
    EXPECT_EQ(radio.status(), Status::loading());
    EXPECT_EQ(player->playCalls, playsBefore + 1);
    player->reportTimeControl(TimeControl::playing);
    EXPECT_EQ(radio.status(), Status::playing());
    EXPECT_EQ(players.created.size(), 1);
}

TEST_F(QuranAudioManagerTest, ChoosingAStationRestartsOnlyWhenTheRadioIsBusy)
{
    QuranAudioManager &radio = manager();
    const QuranRadioStation mine = addStation(radio, QStringLiteral("Mine"), QStringLiteral("https://mine.example/live"));

    // With the radio idle, choosing a station only changes the selection and creates no player.
    radio.selectStation(mine);
    EXPECT_EQ(radio.selectedStationID(), mine.id);
    EXPECT_TRUE(players.created.isEmpty());

    radio.togglePlayPause();
    players.last()->reportTimeControl(TimeControl::playing);
    // While playing, the choice takes effect at once: a second player is created for the new
    // address, and the status goes back to loading.
    radio.selectStation(QuranAudioManager::bahrainStation());
    ASSERT_EQ(players.created.size(), 2);
    EXPECT_EQ(players.last()->address, QuranAudioManager::bahrainStation().streamURL);
    EXPECT_EQ(radio.status(), Status::loading());

    // The chip of the station already playing restarts its stream.
    players.last()->reportTimeControl(TimeControl::playing);
    radio.selectStation(QuranAudioManager::bahrainStation());
    EXPECT_EQ(players.created.size(), 3);

    // A station that is not offered changes nothing.
    radio.selectStation(QuranRadioStation::custom(QStringLiteral("custom-X"), QStringLiteral("X"),
                                                  QUrl(QStringLiteral("https://x.example"))));
    // The selection and the number of players are both as before, so the running stream is not
    // touched either.
    EXPECT_EQ(radio.selectedStationID(), QStringLiteral("bahrain"));
    EXPECT_EQ(players.created.size(), 3);
}

TEST_F(QuranAudioManagerTest, ChangesToThePlayingStationStopIt)
{
    QuranAudioManager &radio = manager();
    const QuranRadioStation mine = addStation(radio, QStringLiteral("Mine"), QStringLiteral("https://mine.example/live"));

    // Editing the station being played stops it without a restart.
    radio.selectStation(mine);
    radio.togglePlayPause();
    // No playing report has been sent, so this also shows that an edit stops a station that is
    // still loading.
    radio.saveCustomStation(mine.id, QStringLiteral("Mine"), QStringLiteral("https://mine.example/other"));
    EXPECT_EQ(radio.status(), Status::idle());
    EXPECT_EQ(players.created.size(), 1);

    // Switching the built-in station off while it plays stops it and moves
    // the selection to the first user station.
    radio.selectStation(QuranAudioManager::bahrainStation());
    // The edit left the radio idle, so selecting only set the choice and this toggle is what
    // starts the built-in station.
    radio.togglePlayPause();
    players.last()->reportTimeControl(TimeControl::playing);
    radio.setIsBahrainStationEnabled(false);
    EXPECT_EQ(radio.status(), Status::idle());
    EXPECT_FALSE(radio.currentStation());
    EXPECT_EQ(radio.selectedStationID(), mine.id);
}

TEST_F(QuranAudioManagerTest, VolumeIsClampedForStorageAndThePlayer)
{
    QuranAudioManager &radio = manager();
    radio.togglePlayPause();
    radio.setVolume(1.4);
    // volume() gives back the value as it was set, 1.4, while storage and the player get it
    // limited to the range 0 to 1. The limit at the lower end turns -0.2 into 0.
    EXPECT_EQ(radio.volume(), 1.4);
    EXPECT_EQ(preferences->value(QStringLiteral("quranVolume")).toDouble(), 1.0);
    EXPECT_EQ(players.last()->volume, 1.0);

    radio.setVolume(-0.2);
    EXPECT_EQ(preferences->value(QStringLiteral("quranVolume")).toDouble(), 0.0);
    radio.setVolume(0.5);
    // Stopping releases the player, so the next toggle creates a new one. It must start at 0.5,
    // which it can get only from the manager and not from the player before it.
    radio.stop();
    radio.togglePlayPause();
    EXPECT_EQ(players.last()->volume, 0.5);
}

} // namespace
