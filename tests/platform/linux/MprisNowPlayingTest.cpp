/*
 * Puts fake media players on the session bus and checks what NowPlayingService shows and which
 * player its commands reach. BusServiceThread serves the fakes, MprisMediaPlayers questions them
 * over the bus, and the service picks an item or a target from the answers. The fakes handle calls
 * away from the test's thread, so what they record is read under a mutex or from an atomic
 * counter, and a player has to be fully set up before it is served. Answers arrive by callback, so
 * the helpers run an event loop until one comes.
 */
#include "BusServiceThread.h"
#include "WaitFor.h"
#include "FakeClock.h"
#include "FakeProcessRunner.h"
#include "platform/linux/MprisMediaPlayers.h"
#include "platform/linux/PeerAnswer.h"
#include "core/TextIntake.h"
#include "services/NowPlayingDiscovery.h"
#include "services/NowPlayingService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>

#include <gmock/gmock.h>

namespace {

// The desktop entry and name of a player (org.mpris.MediaPlayer2).
class FakeMprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
public:
    // An adaptor has to be a child of the object it describes, so the player is its parent and
    // also deletes it.
    FakeMprisRoot(QObject *player, QString identity) : QDBusAbstractAdaptor(player), m_identity(std::move(identity)) {}
    QString identity() const { return m_identity; }
    // The entry is the identity in lower case: "Spotify" gives "spotify".
    QString desktopEntry() const { return m_identity.toLower(); }

private:
    QString m_identity;
};

// A player (org.mpris.MediaPlayer2.Player) that records the commands it
// receives, or refuses them with an error.
class FakeMprisPlayer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus MEMBER status)
    Q_PROPERTY(QVariantMap Metadata MEMBER metadata)
public:
    // The title and the artists are inserted after the extra entries and replace any given under
    // the same keys. A test that needs other artists changes metadata afterwards, before serving
    // the player.
    FakeMprisPlayer(const QString &identity, QString playbackStatus, const QString &title, QVariantMap extra = {})
        : status(std::move(playbackStatus)), metadata(std::move(extra))
    {
        // No pointer is kept: the adaptor belongs to its parent, through which Qt finds it.
        new FakeMprisRoot(this, identity);
        metadata.insert(QStringLiteral("xesam:title"), title);
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{u"First"_qs, u"Second"_qs});
    }

    // Returns a copy made under the lock, since take() may be appending on the bus's thread at the
    // same moment.
    QStringList received() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

    // The two bus properties read status and metadata directly, without the mutex, so the tests
    // fill them, and set refuses, before the player is served.
    QString status;
    QVariantMap metadata;
    bool refuses = false;

public Q_SLOTS:
    void PlayPause() { take(u"PlayPause"_qs); }
    void Next() { take(u"Next"_qs); }
    void Previous() { take(u"Previous"_qs); }

private:
    // Records the command before refusing it, so a test can tell a refused command from one that
    // was not sent. The error reply takes the place of the empty one that Qt would send after the
    // slot.
    void take(const QString &command)
    {
        QMutexLocker lock(&m_mutex);
        m_received.append(command);
        if (refuses)
            sendErrorReply(QDBusError::AccessDenied, u"not allowed"_qs);
    }

    mutable QMutex m_mutex;
    QStringList m_received;
};

// A player whose metadata carries its artwork inline: 40 MB of picture,
// or an answer so large that it never arrives. It answers its name and its
// playback, counts the questions for its metadata, and can say that its
// metadata changed.
class InlineArtworkPlayer : public QDBusVirtualObject
{
public:
    // huge answers with the full picture; neverArrives leaves the question open, so the caller's
    // timeout has to end it.
    enum class Metadata { huge, neverArrives };
    explicit InlineArtworkPlayer(Metadata metadata) : m_metadata(metadata)
    {
        if (metadata == Metadata::huge) {
            const QString header = u"data:image/png;base64,"_qs;
            // Base64 writes 3 bytes as 4 characters, so 40 MB become 55,924,052 characters, about
            // 53 MB on the wire. The header is then copied over the first characters, for which
            // the length has already allowed.
            m_artwork = QString(header.size() + 40 * 1024 * 1024 / 3 * 4, u'A');
            std::copy(header.cbegin(), header.cend(), m_artwork.begin());
        }
    }

    QString introspect(const QString &) const override { return {}; }
    // Receives the raw calls to the path. The first argument is the interface asked about and the
    // second, present in a Get, the property. Returning true claims the call, so Qt sends no error
    // of its own.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString interface = message.arguments().value(0).toString();
        const QString property = message.arguments().value(1).toString();
        if (interface == u"org.mpris.MediaPlayer2") {
            connection.send(message.createReply(QVariant(QVariantMap{{u"Identity"_qs, u"Rhythmbox"_qs}})));
            return true;
        }
        // The playback alone can be had without the metadata, and asking for it is not counted.
        if (message.member() == u"Get" && property == u"PlaybackStatus") {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(u"Playing"_qs))));
            return true;
        }
        // Whatever gets this far counts as a question for the metadata, including one that stays
        // unanswered below.
        ++metadataAsks;
        // Claimed but not answered: the caller hears nothing until its own timeout.
        if (m_metadata == Metadata::neverArrives)
            return true;
        const QVariantMap metadata{{u"xesam:title"_qs, u"A track"_qs}, {u"mpris:artUrl"_qs, m_artwork}};
        connection.send(message.createReply(
            QVariant(QVariantMap{{u"PlaybackStatus"_qs, u"Playing"_qs}, {u"Metadata"_qs, metadata}})));
        return true;
    }

    // As a player does at a new track.
    void changeTrack(QDBusConnection connection)
    {
        QDBusMessage changed = QDBusMessage::createSignal(u"/org/mpris/MediaPlayer2"_qs,
                                                          u"org.freedesktop.DBus.Properties"_qs, u"PropertiesChanged"_qs);
        // The arguments of PropertiesChanged are the interface, the changed values and the names
        // of invalidated properties. The title "B" exists in this signal only; a later question is
        // still answered with "A track".
        changed << u"org.mpris.MediaPlayer2.Player"_qs
                << QVariantMap{{u"Metadata"_qs, QVariantMap{{u"xesam:title"_qs, u"B"_qs}}}}
                << QStringList();
        connection.send(changed);
    }

    // Counted on the bus's thread and read by the test.
    std::atomic_int metadataAsks = 0;

private:
    Metadata m_metadata;
    QString m_artwork;
};

struct MprisNowPlayingTest : testing::Test
{
    // Gives the player a connection and a bus name of its own. The services own it from here on,
    // so the returned pointer is good for as long as they live.
    FakeMprisPlayer *addPlayer(const QString &name, std::unique_ptr<FakeMprisPlayer> player)
    {
        return services.serve(services.connect({u"org.mpris.MediaPlayer2." + name}), u"/org/mpris/MediaPlayer2"_qs,
                              std::move(player));
    }
    FakeMprisPlayer *addPlayer(const QString &name, const QString &identity, const QString &status,
                               const QString &title, QVariantMap extra = {})
    {
        return addPlayer(name, std::make_unique<FakeMprisPlayer>(identity, status, title, std::move(extra)));
    }
    // Looks like a browser tab on a video page: a counter in front of the title, the site's name
    // behind it, a short link and a picture in a local file. The tests expect the service to tidy
    // these up.
    FakeMprisPlayer *addVideoTab(const QString &name, const QString &status)
    {
        return addPlayer(name, u"Chromium"_qs, status, u"(2) Clip - YouTube"_qs,
                         {{u"xesam:url"_qs, u"https://youtu.be/vid42"_qs}, {u"mpris:artUrl"_qs, u"file:///tmp/x.png"_qs}});
    }

    // Asks for the item and runs an event loop until the answer is there. With no answer in ten
    // seconds the check fails and a default item is returned.
    NowPlayingItem current()
    {
        std::optional<NowPlayingItem> result;
        QEventLoop loop;
        service.currentItem([&](NowPlayingItem item) {
            result = std::move(item);
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit); // a guard against no answer
        // An answer may come before currentItem returns. Its quit() would then have had no loop to
        // end, and exec() would sit until the guard fires.
        if (!result)
            loop.exec();
        EXPECT_TRUE(result);
        return result.value_or(NowPlayingItem{});
    }

    // Waits in the same way as current(). It learns that the command was dealt with, not whether a
    // player took it.
    void perform(MediaAction action)
    {
        bool done = false;
        QEventLoop loop;
        service.perform(action, [&] {
            done = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
        EXPECT_TRUE(done);
    }

    // Declared first and so destroyed last: the fakes stay on the bus until the service and its
    // players are gone.
    BusServiceThread services;
    // A player that has not answered within a second counts as absent.
    MprisMediaPlayers players{QDBusConnection::sessionBus(), 1000, 1000};
    FakeProcessRunner processes;
    FakeClock clock;
    NowPlayingService service{&players, &processes, clock};
};

} // namespace

TEST_F(MprisNowPlayingTest, APlayingSpotifyTrackBeatsEveryOtherPlayer)
{
    // All three are playing, so the choice rests on which player it is and not on its playback.
    addPlayer(u"rhythmbox"_qs, u"Rhythmbox"_qs, u"Playing"_qs, u"Album track"_qs);
    addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Playing"_qs, u"Song"_qs,
              {{u"mpris:artUrl"_qs, u"https://i.scdn.co/image/ab67"_qs}});
    addVideoTab(u"chromium.instance7"_qs, u"Playing"_qs);
    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: yes\n"));
    // Comes after the prepared mute answer and before the question, since the item is expected to
    // carry the mute state.
    service.followMute();

    const NowPlayingItem item = current();
    EXPECT_EQ(item.title, u"Song");
    EXPECT_EQ(item.artist, u"First, Second");
    EXPECT_EQ(item.source, u"Spotify");
    EXPECT_TRUE(item.isPlaying);
    EXPECT_TRUE(item.isMuted);
    EXPECT_EQ(item.artworkLocation, u"https://i.scdn.co/image/ab67");
}

TEST_F(MprisNowPlayingTest, APausedSpotifyGivesWayToAVideoTabAndShowsOnlyWhenNothingElseDoes)
{
    addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Paused"_qs, u"Song"_qs);
    addVideoTab(u"chromium.instance7"_qs, u"Paused"_qs);

    // Both are paused, and the tab still wins. The counter and the site's name are gone from its
    // title, the player's identity stands in the artist's place, and the picture is built from the
    // id vid42 in the link, not taken from the local file.
    const NowPlayingItem tab = current();
    EXPECT_EQ(tab.title, u"Clip");
    EXPECT_EQ(tab.artist, u"Chromium");
    EXPECT_EQ(tab.source, u"YouTube");
    EXPECT_EQ(tab.artworkLocation, u"https://i.ytimg.com/vi/vid42/hqdefault.jpg");
}

TEST_F(MprisNowPlayingTest, APausedPlayerAloneIsShownPaused)
{
    addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Paused"_qs, u"Song"_qs);
    // A stopped player still has a title, but it must not displace the paused one.
    addPlayer(u"vlc"_qs, u"VLC media player"_qs, u"Stopped"_qs, u"Old"_qs);

    const NowPlayingItem item = current();
    EXPECT_EQ(item.title, u"Song");
    EXPECT_FALSE(item.isPlaying);
}

TEST_F(MprisNowPlayingTest, WhateverPlaysElsewhereIsTheSystemNowPlaying)
{
    addPlayer(u"rhythmbox"_qs, u"Rhythmbox"_qs, u"Paused"_qs, u"Paused track"_qs);
    // Added after the paused player, and with spaces around its title that the item must not show.
    addPlayer(u"org.gnome.Podcasts"_qs, u"Podcasts"_qs, u"Playing"_qs, u"  Episode 4  "_qs);

    // A playing desktop player stands for the music application.
    const NowPlayingItem item = current();
    EXPECT_EQ(item.title, u"Episode 4");
    EXPECT_EQ(item.source, u"Podcasts");
    EXPECT_TRUE(item.isPlaying);
}

TEST_F(MprisNowPlayingTest, NothingOnTheBusIsTheIdleItem)
{
    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: yes\n"));
    EXPECT_EQ(current(), NowPlayingItem::idle(false));
}

TEST_F(MprisNowPlayingTest, CommandsGoToThePlayingPlayerOnly)
{
    FakeMprisPlayer *music = addPlayer(u"rhythmbox"_qs, u"Rhythmbox"_qs, u"Playing"_qs, u"Album track"_qs);
    FakeMprisPlayer *spotify = addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Playing"_qs, u"Song"_qs);

    // Both players are playing, yet the command reaches just one of them.
    perform(MediaAction::next);
    EXPECT_EQ(spotify->received(), QStringList{u"Next"_qs});
    EXPECT_TRUE(music->received().isEmpty());

    // Muting acts on the sound output through a process, so the players' counts stay as they were.
    perform(MediaAction::toggleMute);
    EXPECT_EQ(spotify->received().size(), 1);
    EXPECT_TRUE(music->received().isEmpty());
    ASSERT_FALSE(processes.requests.isEmpty());
    EXPECT_EQ(processes.requests.last().arguments,
              (QStringList{u"set-sink-mute"_qs, u"@DEFAULT_SINK@"_qs, u"toggle"_qs}));
}

TEST_F(MprisNowPlayingTest, APausedPlayerIsWokenUnlessAVideoPageTakesTheKey)
{
    FakeMprisPlayer *spotify = addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Paused"_qs, u"Song"_qs);
    perform(MediaAction::playPause);
    EXPECT_EQ(spotify->received(), QStringList{u"PlayPause"_qs});

    // The tab joins after the first command. From then on it takes the key although both are
    // paused, and Spotify's count stays at one.
    FakeMprisPlayer *tab = addVideoTab(u"chromium.instance7"_qs, u"Paused"_qs);
    perform(MediaAction::playPause);
    EXPECT_EQ(tab->received(), QStringList{u"PlayPause"_qs});
    EXPECT_EQ(spotify->received().size(), 1);
}

TEST_F(MprisNowPlayingTest, APlayerThatRefusesPassesTheCommandOn)
{
    auto refusing = std::make_unique<FakeMprisPlayer>(u"Spotify"_qs, u"Playing"_qs, u"Song"_qs);
    // Set before the player is handed over, as the bus's thread reads it without the lock.
    refusing->refuses = true;
    FakeMprisPlayer *spotify = addPlayer(u"spotify"_qs, std::move(refusing));
    FakeMprisPlayer *music = addPlayer(u"rhythmbox"_qs, u"Rhythmbox"_qs, u"Playing"_qs, u"Album track"_qs);

    perform(MediaAction::previous);
    // Both lists hold the command: Spotify was tried first, and its error sent the command on to
    // the next player.
    EXPECT_EQ(spotify->received(), QStringList{u"Previous"_qs});
    EXPECT_EQ(music->received(), QStringList{u"Previous"_qs});
}

TEST_F(MprisNowPlayingTest, AHungPlayerCountsAsAbsentAndNeverHoldsUpTheOthers)
{
    SilentBusObject *hung = services.serveSilently(services.connect({u"org.mpris.MediaPlayer2.hung"_qs}));
    FakeMprisPlayer *spotify = addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Playing"_qs, u"Song"_qs);

    // Asking returns at once; the answer comes once the hung player's
    // calls have run out, without it.
    std::optional<NowPlayingItem> item;
    service.currentItem([&item](NowPlayingItem answer) { item = std::move(answer); });
    // No event loop has run since the question, so an answer here would mean that the call had
    // blocked.
    EXPECT_FALSE(item);
    ASSERT_TRUE(waitFor([&item] { return item.has_value(); }));
    EXPECT_EQ(item->title, u"Song");
    // Makes sure the hung player was really asked; otherwise the test would prove nothing about
    // waiting for it.
    EXPECT_GE(hung->calls.load(), 1);

    // A command pressed meanwhile reaches the player that answers.
    perform(MediaAction::playPause);
    EXPECT_EQ(spotify->received(), QStringList{u"PlayPause"_qs});
}

// Any client may take names on the session bus: hundreds of other names
// taken before the player never push it out of sight. Of a crowd of silent
// player names each is asked once, one look asking no more than its share;
// later looks ask only a few of them again.
TEST_F(MprisNowPlayingTest, APlayerIsFoundAmongHundredsOfOtherNames)
{
    QStringList crowd;
    for (int n = 0; n < 400; ++n)
        crowd.append(u"org.example.Crowd.n%1"_qs.arg(n));
    // More than one look may ask, so 44 silent players are left over for the second.
    const int silentPlayers = int(MprisMediaPlayers::probesPerRound) + 44;
    // Padding to four digits makes the order by name that of the numbers, from A0000 on. The
    // capital A sorts before "spotify", which puts the real player behind the whole crowd.
    for (int n = 0; n < silentPlayers; ++n)
        crowd.append(u"org.mpris.MediaPlayer2.A%1"_qs.arg(n, 4, 10, QLatin1Char('0')));
    SilentBusObject *silent = services.serveSilently(services.connect(crowd));
    addPlayer(u"spotify"_qs, u"Spotify"_qs, u"Playing"_qs, u"Song"_qs);

    // The first look asks as many as it may, those first by name.
    EXPECT_EQ(current(), NowPlayingItem::idle(false));
    // The whole share went to silent names, which is why the look before this line still found
    // nothing.
    EXPECT_EQ(silent->calls.load(), MprisMediaPlayers::probesPerRound);

    const NowPlayingItem item = current();
    EXPECT_EQ(item.title, u"Song");
    EXPECT_TRUE(item.isPlaying);
    // Over both looks each silent name may be asked once, plus the few repeats one look is
    // allowed.
    EXPECT_LE(silent->calls.load(), silentPlayers + MprisMediaPlayers::rechecksPerRound);

    // Taken before the third look, so that the difference counts its questions alone.
    const int asked = silent->calls.load();
    EXPECT_EQ(current().title, u"Song");
    EXPECT_LE(silent->calls.load() - asked, MprisMediaPlayers::rechecksPerRound);
}

// A name that was silent and then taken by a player is asked at once.
TEST_F(MprisNowPlayingTest, ANameThatChangesOwnerIsAskedAgain)
{
    QDBusConnection hung = services.connect({u"org.mpris.MediaPlayer2.vlc"_qs});
    services.serveSilently(hung);
    // This look leaves the name known as silent, which is the state the change of owner has to
    // undo.
    EXPECT_EQ(current(), NowPlayingItem::idle(false));

    // The name has to be free before another connection can own it.
    ASSERT_TRUE(hung.unregisterService(u"org.mpris.MediaPlayer2.vlc"_qs));
    addPlayer(u"vlc"_qs, u"VLC media player"_qs, u"Playing"_qs, u"Film"_qs);
    EXPECT_EQ(current().title, u"Film");
}

TEST_F(MprisNowPlayingTest, APlayersTextsAreCutAsTheyComeIn)
{
    // Each text is far longer than can be displayed, and the artists are long in two ways: 2000
    // names of 100 characters make 200,000 characters, and the 20,000 empty names add entries
    // without adding any.
    const QString title(256 * 1024, u'T');
    QStringList artists;
    for (int n = 0; n < 2000; ++n)
        artists.append(QString(100, u'a'));
    // Empty names cost nothing to cut, but each is one more entry.
    artists += QStringList(20000, QString());
    auto player = std::make_unique<FakeMprisPlayer>(QString(64 * 1024, u'V'), u"Playing"_qs, title);
    player->metadata.insert(u"xesam:artist"_qs, artists);
    player->metadata.insert(u"xesam:album"_qs, QString(64 * 1024, u'L'));
    // Past what is read; they follow the known keys on the wire.
    for (int n = 0; n < 2000; ++n)
        player->metadata.insert(u"zz:" + QString::number(n), n);
    addPlayer(u"vlc"_qs, std::move(player));

    std::optional<QList<MediaPlayerState>> listed;
    // Asks the players directly, to see the texts as they come in and before the service works on
    // them.
    players.players([&listed](QList<MediaPlayerState> states) { listed = std::move(states); });
    ASSERT_TRUE(waitFor([&listed] { return listed.has_value(); }));
    ASSERT_EQ(listed->size(), 1);
    const MediaPlayerState &state = listed->first();
    EXPECT_EQ(state.identity.size(), TextIntake::displayCharacters);
    EXPECT_EQ(state.metadata.value(u"xesam:title"_qs).toString(), title.left(TextIntake::displayCharacters));
    EXPECT_EQ(state.metadata.value(u"xesam:album"_qs).toString().size(), TextIntake::displayCharacters);
    // Joined without a separator, this measures the characters of all artists together: the limit
    // holds for the list as a whole, not for each name.
    EXPECT_EQ(state.metadata.value(u"xesam:artist"_qs).toStringList().join(QString()).size(), TextIntake::displayCharacters);
    // The empty names do not count towards the characters, so the number of entries needs a limit
    // of its own.
    EXPECT_LE(state.metadata.value(u"xesam:artist"_qs).toStringList().size(), PeerAnswer::listEntries);
    // Title, artist, album and 2000 further keys make 2003 entries, of which this many are kept.
    EXPECT_EQ(state.metadata.size(), PeerAnswer::dictionaryEntries);

    const NowPlayingItem item = current();
    EXPECT_LE(item.title.size(), TextIntake::displayCharacters);
    EXPECT_LE(item.artist.size(), TextIntake::displayCharacters + 2 * 41); // the joins' ", "
}

TEST_F(MprisNowPlayingTest, OnlyMediaPlayersOnTheBusAreEverAddressed)
{
    std::optional<bool> taken;
    QEventLoop loop;
    // A name outside the players' prefix is turned down before command() returns, so the next line
    // can check it without an event loop.
    players.command(u"org.freedesktop.Notifications"_qs, MediaAction::next, [&](bool ok) { taken = ok; });
    EXPECT_EQ(taken, false);
    // Emptied so that the second answer cannot be mistaken for the first.
    taken.reset();
    // The name has the right form but no owner. The refusal may have to come from the bus, hence
    // the loop.
    players.command(u"org.mpris.MediaPlayer2.absent"_qs, MediaAction::next, [&](bool ok) {
        taken = ok;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!taken)
        loop.exec();
    EXPECT_EQ(taken, false);
}

#include "MprisNowPlayingTest.moc"

// A player whose metadata is too large, read or not, is shown with its
// title (its own name when nothing of the metadata came), its controls and
// the placeholder picture, and is not asked for its metadata again until
// it says its metadata changed.
TEST(MprisOversizedMetadataTest, APlayerWithOversizedArtworkIsShownAndAskedOnce)
{
    // In the first case the answer arrives and its title is used although the picture is too
    // large. In the second nothing arrives, so the short timeout ends the call and the player's
    // name stands in for the title.
    const struct
    {
        const char *name;
        InlineArtworkPlayer::Metadata metadata;
        int callTimeoutMs;
        const char16_t *title;
    } cases[] = {
        // Time enough for 53 MB to arrive, however slow the machine.
        {"read, too large to use", InlineArtworkPlayer::Metadata::huge, 60'000, u"A track"},
        {"too large to arrive", InlineArtworkPlayer::Metadata::neverArrives, 500, u"Rhythmbox"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BusServiceThread services;
        // Kept in a variable because the signal for the new track must later go out on the same
        // connection that owns the name.
        QDBusConnection connection = services.connect({u"org.mpris.MediaPlayer2.rhythmbox"_qs});
        InlineArtworkPlayer *player = services.serveVirtually(
            connection, u"/org/mpris/MediaPlayer2"_qs, std::make_unique<InlineArtworkPlayer>(testCase.metadata));
        MprisMediaPlayers players{QDBusConnection::sessionBus(), testCase.callTimeoutMs, testCase.callTimeoutMs};
        FakeProcessRunner processes;
        FakeClock clock;
        NowPlayingService service{&players, &processes, clock};
        // Waits up to two minutes instead of the fixture's ten seconds, as the huge answer alone
        // may take up to its timeout of one minute.
        const auto current = [&service] {
            std::optional<NowPlayingItem> result;
            service.currentItem([&](NowPlayingItem item) { result = std::move(item); });
            EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 120'000));
            return result.value_or(NowPlayingItem{});
        };

        // The first look asks for the metadata; the two after it have to manage with what is
        // already known.
        for (int look = 0; look < 3; ++look) {
            const NowPlayingItem item = current();
            EXPECT_EQ(item.title, QString::fromUtf16(testCase.title)) << look;
            // Holds in the second case too, where the playback is known although no metadata came.
            EXPECT_TRUE(item.isPlaying);
            EXPECT_FALSE(item.artworkLocation); // the placeholder
        }
        // Three looks, one question, whether or not it was answered.
        EXPECT_EQ(player->metadataAsks.load(), 1);

        // The controls reach it.
        const QStringList targets = NowPlayingDiscovery::commandTargets([&] {
            std::optional<QList<MediaPlayerState>> listed;
            players.players([&](QList<MediaPlayerState> states) { listed = std::move(states); });
            EXPECT_TRUE(waitFor([&] { return listed.has_value(); }, 120'000));
            return listed.value_or(QList<MediaPlayerState>{});
        }());
        // The oversized player comes first among the targets, so a command would be sent to it.
        EXPECT_EQ(targets.value(0), u"org.mpris.MediaPlayer2.rhythmbox"_qs);

        // A new track is asked for once more.
        QMetaObject::invokeMethod(player, [player, connection] { player->changeTrack(connection); },
                                  Qt::BlockingQueuedConnection);
        // The signal takes its time to arrive, so the look is repeated until one of them asks
        // again.
        EXPECT_TRUE(waitFor([&] {
            current();
            return player->metadataAsks.load() == 2;
        }, 120'000));
        // One more look after the second question must not lead to a third.
        current();
        EXPECT_EQ(player->metadataAsks.load(), 2);
    }
}
