/*
 * Checks how one now-playing item is chosen from the media players on the session bus and how
 * commands are routed back to them. The first tests call static functions that clean titles,
 * derive thumbnails, read info maps and rank players. The later ones drive the whole service with
 * fake players, processes and sound server events, and wait for answers that arrive by callback
 * from a worker. The mute state takes its own path: followMute() has it read through pactl, and
 * the items chosen afterwards carry it.
 */
#include "AllocationCount.h"
#include "FakeClock.h"
#include "FakeMediaPlayers.h"
#include "FakeProcessRunner.h"
#include "FakeSoundServerEvents.h"
#include "WaitFor.h"
#include "services/NowPlayingDiscovery.h"
#include "services/NowPlayingService.h"
#include "services/SystemNowPlayingProvider.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using namespace std::chrono_literals;
using Info = SystemNowPlayingProvider::Info;

namespace {

// Builds a player as it would appear on the bus. Title and artist are inserted after the extra
// metadata, so they win over the same keys there. The artist is a list because MPRIS defines it as
// one.
MediaPlayerState player(const QString &name, const QString &status, const QString &title,
                        const QString &identity = {}, QVariantMap extra = {})
{
    MediaPlayerState state;
    state.busName = u"org.mpris.MediaPlayer2." + name;
    state.identity = identity;
    state.playbackStatus = status;
    state.metadata = std::move(extra);
    state.metadata.insert(QStringLiteral("xesam:title"), title);
    state.metadata.insert(QStringLiteral("xesam:artist"), QStringList{u"Artist"_qs});
    return state;
}

// A tab is recognised by its page address, not by its title. The video id holds both an underscore
// and a hyphen, which the thumbnail address must keep.
MediaPlayerState youtubeTab(const QString &name, const QString &status, const QString &title)
{
    return player(name, status, title, {},
                  {{QStringLiteral("xesam:url"), QStringLiteral("https://www.youtube.com/watch?v=abc_D-1")}});
}

} // namespace

TEST(NowPlayingTitles, SiteSuffixesAndLeadingCountsAreRemoved)
{
    // A leading bracket is removed when it is empty or holds digits, and digits of other scripts
    // count too. Letters, or a bracket that is not closed, leave the title alone. A title with
    // nothing in it falls back to the site's name.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"(3) Song - YouTube", u"Song"},
        {u"(abc) Song", u"(abc) Song"},
        {u"() Song", u"Song"},
        {u"   ", u"YouTube"},
        {u"", u"YouTube"},
        {u"  Tune \u2022 YouTube Music\n", u"Tune"},
        {u"Mix | Listen online for free on SoundCloud", u"Mix"},
        {u"Track | Play on Anghami", u"Track"},
        {u"(12 Song", u"(12 Song"},
        {u"(\u0663) Song", u"Song"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(NowPlayingDiscovery::cleanedTitle(QString::fromUtf16(input)), QString::fromUtf16(expected));

    // The system provider keeps the count and never falls back to the site.
    EXPECT_EQ(SystemNowPlayingProvider::cleanMediaTitle(u"(3) Song - YouTube"_qs), u"(3) Song");
    EXPECT_EQ(SystemNowPlayingProvider::cleanMediaTitle(u"  Talk | SoundCloud "_qs), u"Talk");
}

TEST(NowPlayingArtwork, VideoAddressesGiveThumbnails)
{
    // The v parameter wins over an id in the path, so shorts/xyz?v=abc gives abc. A short link or
    // an embed path without an id gives nothing, percent-encoding is kept as written, and a v
    // parameter on another host is ignored.
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"https://youtu.be/abc", u"https://i.ytimg.com/vi/abc/hqdefault.jpg"_qs},
        {"https://youtu.be/", std::nullopt},
        {"https://www.youtube.com/shorts/xyz?v=abc", u"https://i.ytimg.com/vi/abc/hqdefault.jpg"_qs},
        {"https://www.youtube.com/shorts/xyz", u"https://i.ytimg.com/vi/xyz/hqdefault.jpg"_qs},
        {"https://www.youtube.com/embed", std::nullopt},
        {"https://www.youtube.com/embed/e1", u"https://i.ytimg.com/vi/e1/hqdefault.jpg"_qs},
        {"https://music.youtube.com/watch?list=1&v=m-_9", u"https://i.ytimg.com/vi/m-_9/hqdefault.jpg"_qs},
        {"https://www.youtube.com/watch?v=a%20b", u"https://i.ytimg.com/vi/a%20b/hqdefault.jpg"_qs},
        {"https://example.com/watch?v=abc", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const auto &[address, expected] : cases)
        EXPECT_EQ(NowPlayingDiscovery::youtubeArtworkURL(QString::fromLatin1(address)), expected) << address;
}

TEST(SystemNowPlaying, FragmentsOfKeysAnswerForTheValues)
{
    QTemporaryDir folder;
    // An item needs a title, and one made of spaces does not count. This is why the maps below
    // carry a title of x even when they test something else.
    const Info blank{{u"kMRMediaRemoteNowPlayingInfoTitle"_qs, u"   "_qs}};
    EXPECT_FALSE(SystemNowPlayingProvider::item(blank, folder.path()));

    // Both keys contain the fragment Title. The one about artwork must not be taken for the
    // track's title.
    const Info artworkFirst{{u"ArtworkTitle"_qs, u"Wrong"_qs}, {u"InfoTitle"_qs, u"Right"_qs}};
    EXPECT_EQ(SystemNowPlayingProvider::item(artworkFirst, folder.path())->title, u"Right");

    // Without a rate or a playing flag the item counts as playing. A rate of 0 or a false flag
    // stops it, and a rate that is not a number does not, given a true flag.
    const std::pair<Info, bool> rates[] = {
        {{{u"Title"_qs, u"x"_qs}}, true},
        {{{u"Title"_qs, u"x"_qs}, {u"PlaybackRate"_qs, 0.0}}, false},
        {{{u"Title"_qs, u"x"_qs}, {u"IsPlaying"_qs, false}}, false},
        {{{u"Title"_qs, u"x"_qs}, {u"Rate"_qs, u"fast"_qs}, {u"IsPlaying"_qs, true}}, true},
    };
    for (const auto &[info, playing] : rates)
        EXPECT_EQ(SystemNowPlayingProvider::item(info, folder.path())->isPlaying, playing);

    // A source with a name of its own keeps it, and with neither a name nor an identifier the
    // label is Audio. A browser says nothing about the site, so its name is replaced by YouTube
    // unless the title names another one.
    EXPECT_EQ(SystemNowPlayingProvider::normalizedSource(u"Podcasts"_qs, u"org.gnome.Podcasts"_qs, u"Episode"_qs),
              u"Podcasts");
    EXPECT_EQ(SystemNowPlayingProvider::normalizedSource({}, {}, u"Episode"_qs), u"Audio");
    EXPECT_EQ(SystemNowPlayingProvider::normalizedSource(u"Safari"_qs, {}, u"Episode"_qs), u"YouTube");
    // Fragments are looked for in the title as well, so the letters inside Search are enough to
    // treat the source as a browser.
    EXPECT_EQ(SystemNowPlayingProvider::normalizedSource(u"Player"_qs, {}, u"Search"_qs), u"YouTube"); // "arc"
    EXPECT_EQ(SystemNowPlayingProvider::normalizedSource(u"Firefox"_qs, {}, u"x | Anghami"_qs), u"Anghami");
}

TEST(SystemNowPlaying, ArtworkBytesAreWrittenUnderTheirType)
{
    QTemporaryDir folder;
    // The length is given explicitly so that all eight bytes are compared with the file, whatever
    // they contain.
    const QByteArray png("\x89PNG....", 8);
    const Info asPng{{u"Title"_qs, u"x"_qs}, {u"ArtworkData"_qs, png}, {u"ArtworkMIMEType"_qs, u"image/png"_qs}};
    const std::optional<NowPlayingItem> withPng = SystemNowPlayingProvider::item(asPng, folder.path());
    ASSERT_TRUE(withPng->artworkLocation);
    EXPECT_TRUE(withPng->artworkLocation->endsWith(u"/mediaremote-now-playing.png"));
    QFile written(*withPng->artworkLocation);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), png);
    // The picture shows what the user is playing, so group and others must not be able to read it.
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The type is found under either key name, and bytes without a type are stored as jpg.
    const Info asJpeg{{u"Title"_qs, u"x"_qs}, {u"ArtworkData"_qs, QByteArray("jpeg")}, {u"MIMEType"_qs, u"image/jpeg"_qs}};
    EXPECT_TRUE(SystemNowPlayingProvider::item(asJpeg, folder.path())->artworkLocation->endsWith(u".jpg"));
    const Info untyped{{u"Title"_qs, u"x"_qs}, {u"Artwork"_qs, QByteArray("raw")}};
    EXPECT_TRUE(SystemNowPlayingProvider::item(untyped, folder.path())->artworkLocation->endsWith(u".jpg"));

    // Empty bytes give an item without artwork, so no empty file is offered as a picture.
    const Info empty{{u"Title"_qs, u"x"_qs}, {u"ArtworkData"_qs, QByteArray()}};
    EXPECT_FALSE(SystemNowPlayingProvider::item(empty, folder.path())->artworkLocation);
}

TEST(NowPlayingChoice, PriorityFollowsWhatPlays)
{
    struct Case
    {
        const char *name;
        QList<MediaPlayerState> players;
        const char16_t *title;
        const char16_t *source;
        bool playing;
    };
    const MediaPlayerState spotifyPlaying = player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs, u"Spotify"_qs);
    const MediaPlayerState spotifyPaused = player(u"spotify"_qs, u"Paused"_qs, u"Sp"_qs, u"Spotify"_qs);
    const MediaPlayerState musicPlaying = player(u"rhythmbox"_qs, u"Playing"_qs, u"Rb"_qs, u"Rhythmbox"_qs);
    const MediaPlayerState musicPaused = player(u"rhythmbox"_qs, u"Paused"_qs, u"Rb"_qs, u"Rhythmbox"_qs);
    // Its status is Paused, yet a tab with a video address is reported as playing when it is
    // chosen.
    const MediaPlayerState tabPaused = youtubeTab(u"chromium.instance42"_qs, u"Paused"_qs, u"Clip"_qs);
    // Its status is Stopped, so it is passed over in favour of paused music, and on its own it
    // leads to the idle item.
    const MediaPlayerState otherPlaying = player(u"vlc"_qs, u"Stopped"_qs, u"Vl"_qs);
    // A browser that plays something without giving a page address. It is ranked by its status,
    // and its source comes out as YouTube because it is a browser.
    const MediaPlayerState podcastPlaying =
        player(u"chromium.instance7"_qs, u"Playing"_qs, u"Episode"_qs, u"Chromium"_qs);

    // The rows fix a ranking: playing Spotify before other playing music, a playing browser before
    // a paused video tab, a video tab before paused Spotify, and paused Spotify before paused
    // music. The winner is often listed second, so the order on the bus does not decide.
    const Case cases[] = {
        {"both playing", {musicPlaying, spotifyPlaying}, u"Sp", u"Spotify", true},
        {"paused spotify, video tab", {spotifyPaused, tabPaused}, u"Clip", u"YouTube", true},
        {"paused spotify alone", {spotifyPaused}, u"Sp", u"Spotify", false},
        {"paused spotify, paused music", {musicPaused, spotifyPaused}, u"Sp", u"Spotify", false},
        {"playing music beats tab", {musicPlaying, tabPaused}, u"Rb", u"Rhythmbox", true},
        {"system now playing beats tab", {tabPaused, podcastPlaying, spotifyPaused}, u"Episode", u"YouTube", true},
        {"paused music alone", {musicPaused, otherPlaying}, u"Rb", u"Rhythmbox", false},
    };
    for (const Case &c : cases) {
        const NowPlayingItem item = NowPlayingDiscovery::choose(c.players, true, std::nullopt);
        EXPECT_EQ(item.title, QString::fromUtf16(c.title)) << c.name;
        EXPECT_EQ(item.source, QString::fromUtf16(c.source)) << c.name;
        EXPECT_EQ(item.isPlaying, c.playing) << c.name;
        EXPECT_TRUE(item.isMuted) << c.name;
    }
    // The mute flag passed in is true, yet the result equals the plain idle item: with nothing
    // chosen there is nothing to mark.
    EXPECT_EQ(NowPlayingDiscovery::choose({otherPlaying}, true, std::nullopt), NowPlayingItem::idle());

    // For a tab the artist is the browser, read from the bus name because the identity is empty,
    // and not the artist in the metadata. The thumbnail comes from the id in the page address.
    const NowPlayingItem tab = NowPlayingDiscovery::choose({tabPaused}, false, std::nullopt);
    EXPECT_EQ(tab.artist, u"Chromium");
    EXPECT_EQ(tab.artworkLocation, u"https://i.ytimg.com/vi/abc_D-1/hqdefault.jpg");
}

TEST(NowPlayingChoice, ArtworkAddressesBecomePathsOrStayWebAddresses)
{
    QTemporaryDir folder;
    // Puts one address through the whole choice. The folder is passed in because inline artwork
    // has to be written somewhere before it can be given as a path.
    const auto artworkOf = [&folder](const QString &artUrl) {
        return NowPlayingDiscovery::choose(
                   {player(u"rhythmbox"_qs, u"Playing"_qs, u"t"_qs, {}, {{u"mpris:artUrl"_qs, artUrl}})}, false,
                   folder.path())
            .artworkLocation;
    };
    // File addresses become plain paths with the percent-encoding undone, and web addresses pass
    // through unchanged. Other schemes such as javascript are refused, since the location is used
    // to load a picture.
    EXPECT_EQ(artworkOf(u"file:///home/u/cover%20art.jpg"_qs), u"/home/u/cover art.jpg");
    EXPECT_EQ(artworkOf(u"https://i.scdn.co/image/ab"_qs), u"https://i.scdn.co/image/ab");
    EXPECT_EQ(artworkOf(u"javascript:alert(1)"_qs), std::nullopt);
    EXPECT_EQ(artworkOf(QString()), std::nullopt);
    EXPECT_EQ(artworkOf(u"data:image/png;base64,"_qs + QString::fromLatin1(QByteArray("abc").toBase64())),
              folder.path() + u"/now-playing-artwork");
}

TEST(NowPlayingChoice, InlineArtworkOverTheCapIsRefusedBeforeItIsDecoded)
{
    const qsizetype cap = NowPlayingDiscovery::maximumArtworkBytes;
    // 40 MB of base64 text, 30 MB of bytes once decoded.
    const QString huge = u"data:image/png;base64,"_qs + QString(40 * 1024 * 1024, u'A');
    {
        // Scoped so that the count covers the call under test and not the building of the large
        // string above.
        AllocationCount allocations;
        EXPECT_EQ(NowPlayingDiscovery::inlineArtwork(huge), std::nullopt);
        // Nothing the size of the payload was copied or decoded.
        if (AllocationCount::available()) {
            EXPECT_LE(allocations.count(), 4);
        }
    }
    // Up to the cap it is decoded; a group of bytes more is not.
    const QString atCap = u"data:image/png;base64,"_qs + QString(cap / 3 * 4, u'A');
    // Four characters of base64 carry three bytes. With a cap of 10, for example, 12 characters
    // decode to 9 bytes and are accepted, while one more group makes 12 bytes and is refused.
    const auto decoded = NowPlayingDiscovery::inlineArtwork(atCap);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->first.size(), cap / 3 * 3);
    EXPECT_EQ(NowPlayingDiscovery::inlineArtwork(atCap + u"AAAA"_qs), std::nullopt);
    // The cap also holds for data that is not base64, where one character stands for one byte.
    EXPECT_EQ(NowPlayingDiscovery::inlineArtwork(u"data:image/png,"_qs + QString(cap + 1, u'x')), std::nullopt);

    QTemporaryDir folder;
    {
        // The whole choice, a player's and a browser tab's (whose site is
        // told by the artwork's host), copies nothing of the address either.
        AllocationCount allocations;
        // Both players carry the oversized picture, so the item has no artwork whichever is
        // chosen, and the folder stays empty because nothing is written before the size is known.
        const NowPlayingItem item = NowPlayingDiscovery::choose(
            {player(u"firefox.instance_1_2"_qs, u"Playing"_qs, u"Clip"_qs, {}, {{u"mpris:artUrl"_qs, huge}}),
             player(u"rhythmbox"_qs, u"Playing"_qs, u"t"_qs, {}, {{u"mpris:artUrl"_qs, huge}})},
            false, folder.path());
        EXPECT_EQ(item.artworkLocation, std::nullopt);
        EXPECT_TRUE(QDir(folder.path()).isEmpty());
        if (AllocationCount::available()) {
            // The address has about 40 million characters at two bytes each, so a single copy
            // would take some 80 MB and break this limit at once.
            EXPECT_LT(allocations.bytes(), 1024 * 1024);
        }
    }
    {
        // Artwork at the cap is written out taking at most twice its size.
        AllocationCount allocations;
        const NowPlayingItem item = NowPlayingDiscovery::choose(
            {player(u"rhythmbox"_qs, u"Playing"_qs, u"t"_qs, {}, {{u"mpris:artUrl"_qs, atCap}})}, false, folder.path());
        EXPECT_EQ(item.artworkLocation, folder.path() + u"/now-playing-artwork");
        if (AllocationCount::available()) {
            // Tight enough to catch a copy of the address itself: its characters number 4/3 of the
            // cap and take two bytes each, about 2.7 times the cap.
            EXPECT_LE(allocations.bytes(), 2 * cap);
        }
    }
}

TEST(NowPlayingCommands, ThePlayingPlayerGetsTheCommandBeforeAnyOther)
{
    const MediaPlayerState spotifyPlaying = player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs);
    const MediaPlayerState spotifyPaused = player(u"spotify"_qs, u"Paused"_qs, u"Sp"_qs);
    const MediaPlayerState musicPlaying = player(u"rhythmbox"_qs, u"Playing"_qs, u"Rb"_qs);
    const MediaPlayerState tabPaused = youtubeTab(u"firefox.instance_1_2"_qs, u"Paused"_qs, u"Clip"_qs);
    const QString spotify = spotifyPlaying.busName;
    const QString music = musicPlaying.busName;
    const QString tab = tabPaused.busName;

    // Among playing players Spotify comes first even when it is listed second. Where just the
    // first target is compared, the rest of the list is left open; the last case pins a full list,
    // with the paused player kept as the next to try.
    EXPECT_EQ(NowPlayingDiscovery::commandTargets({musicPlaying, spotifyPlaying}).first(), spotify);
    EXPECT_EQ(NowPlayingDiscovery::commandTargets({spotifyPaused}), QStringList{spotify});
    // A video page leaves the paused player alone: the key goes to the page.
    EXPECT_EQ(NowPlayingDiscovery::commandTargets({spotifyPaused, tabPaused}).first(), tab);
    EXPECT_EQ(NowPlayingDiscovery::commandTargets({}), QStringList());
    EXPECT_EQ(NowPlayingDiscovery::commandTargets({musicPlaying, spotifyPaused}), (QStringList{music, spotify}));
}

namespace {

struct NowPlayingServiceTest : testing::Test
{
    NowPlayingService service{&players, &processes, clock};

    // The choice runs on the service's own worker: never answered before
    // the call returns.
    NowPlayingItem current()
    {
        std::optional<NowPlayingItem> result;
        service.currentItem([&result](NowPlayingItem item) { result = std::move(item); });
        EXPECT_FALSE(result);
        EXPECT_TRUE(waitFor([&result] { return result.has_value(); }));
        // If the wait timed out, this returns a default item, so the test goes on to fail its
        // checks instead of reading an empty optional.
        return result.value_or(NowPlayingItem{});
    }

    FakeMediaPlayers players;
    FakeProcessRunner processes;
    FakeClock clock;
};

} // namespace

TEST_F(NowPlayingServiceTest, TheMuteStateComesFromTheSoundServerAndMarksItemsButNotTheIdleItem)
{
    // Prepares the answer before anything asks for it. The first item still reads as not muted,
    // which shows that choosing an item does not start the process.
    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: yes\n"));
    // Nothing runs for the mute until something wants it.
    players.running = {player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs)};
    EXPECT_FALSE(current().isMuted);
    EXPECT_TRUE(processes.requests.isEmpty());

    players.running = {};
    // Starts the read. With no player running the result is the idle item, which stays unmuted
    // although the server says yes.
    service.followMute();
    EXPECT_EQ(current(), NowPlayingItem::idle(false));
    ASSERT_EQ(processes.requests.size(), 1);
    EXPECT_EQ(processes.requests[0].program, u"pactl");
    EXPECT_EQ(processes.requests[0].arguments, (QStringList{u"get-sink-mute"_qs, u"@DEFAULT_SINK@"_qs}));
    // pactl translates its output, so the C locale is needed for the words in the answer to be
    // recognised.
    EXPECT_TRUE(processes.requests[0].environment.contains(u"LC_ALL=C"_qs));

    // Without the server's events, read once each time it is wanted.
    players.running = {player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs)};
    EXPECT_TRUE(current().isMuted);
    EXPECT_EQ(processes.requests.size(), 1);

    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: no\n"));
    // Without server events each call reads again, which makes three reads by the end of the test:
    // yes, no, and one that gets no answer.
    service.followMute();
    EXPECT_FALSE(current().isMuted);
    processes.results.clear(); // pactl missing
    service.followMute();
    EXPECT_FALSE(current().isMuted);
    EXPECT_EQ(processes.requests.size(), 3);
}

TEST(NowPlayingServiceWithSoundServerEvents, TheMuteIsReadAgainOnlyWhenTheServerSaysItChanged)
{
    FakeMediaPlayers players;
    players.running = {player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs)};
    FakeProcessRunner processes;
    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: yes\n"));
    FakeClock clock;
    FakeSoundServerEvents events;
    NowPlayingService service(&players, &processes, clock, nullptr, &events);
    int changes = 0;
    QObject::connect(&service, &NowPlayingService::muteMayHaveChanged, [&changes] { ++changes; });
    // Asks for a new item each time, so calling it twice in a row shows whether the second item
    // causes another read.
    const auto muted = [&service] {
        std::optional<bool> result;
        service.currentItem([&result](NowPlayingItem item) { result = item.isMuted; });
        EXPECT_TRUE(waitFor([&result] { return result.has_value(); }));
        return result.value_or(false);
    };
    // Counts the reads alone. A toggle also runs a process, with set-sink-mute as its first
    // argument, and would otherwise upset the totals.
    const auto reads = [&processes] {
        return std::count_if(processes.requests.begin(), processes.requests.end(),
                             [](const ProcessRequest &request) { return request.arguments.value(0) == u"get-sink-mute"; });
    };

    // Idle: no listener, no read.
    EXPECT_FALSE(muted());
    EXPECT_EQ(events.listens, 0);
    EXPECT_EQ(reads(), 0);

    // Following twice must not start a second listener. The first read then serves both items
    // below, so the count stays at 1.
    service.followMute();
    service.followMute();
    EXPECT_EQ(events.listens, 1);
    EXPECT_TRUE(muted());
    EXPECT_TRUE(muted());
    EXPECT_EQ(reads(), 1);

    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: no\n"));
    // The event makes the stored state stale and tells listeners so. The next item brings one new
    // read, and the item after that reuses it.
    events.fire();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(muted());
    EXPECT_FALSE(muted());
    EXPECT_EQ(reads(), 2);

    // A toggle is read back; a listener that ended is started again when
    // the mute is next wanted.
    service.perform(MediaAction::toggleMute);
    processes.results.insert(u"get-sink-mute"_qs, FakeProcessRunner::output("Mute: yes\n"));
    EXPECT_TRUE(muted());
    EXPECT_EQ(reads(), 3);
    events.end();
    EXPECT_EQ(changes, 2);
    service.followMute();
    EXPECT_EQ(events.listens, 2);
    EXPECT_TRUE(muted());
    EXPECT_EQ(reads(), 4);
}

TEST_F(NowPlayingServiceTest, InlineArtworkIsDecodedAndWrittenAwayFromTheCaller)
{
    const QByteArray bytes("picture bytes");
    // Encoded here and compared as plain bytes below, so the test covers decoding, writing and the
    // returned path in one pass through the worker.
    const QString artUrl = u"data:image/png;base64,"_qs + QString::fromLatin1(bytes.toBase64());
    players.running = {player(u"rhythmbox"_qs, u"Playing"_qs, u"Song"_qs, {}, {{u"mpris:artUrl"_qs, QVariant(artUrl)}})};
    const NowPlayingItem item = current();
    ASSERT_TRUE(item.artworkLocation);
    QFile written(*item.artworkLocation);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
}

TEST(NowPlayingServiceLifetime, AChoiceStillRunningWhenTheServiceGoesAnswersNothing)
{
    FakeMediaPlayers players;
    players.running = {player(u"rhythmbox"_qs, u"Playing"_qs, u"Song"_qs)};
    FakeClock clock;
    // Lives outside the inner block, so a late callback would still have a valid counter to raise.
    int answers = 0;
    {
        NowPlayingService service(&players, nullptr, clock);
        service.currentItem([&answers](NowPlayingItem) { ++answers; });
    }
    // Delivers what may have been queued for this thread. Without it the count could be zero
    // merely because an answer was still waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
}

TEST_F(NowPlayingServiceTest, PeriodicRefreshRunsOnlyAfterTheIntervalHasPassed)
{
    std::vector<bool> answered;
    // A refresh that is not due still answers, with an empty optional, so the helper can wait for
    // one more entry each time and record false for it.
    const auto refresh = [&] {
        const size_t before = answered.size();
        service.refreshIfNeeded(10, [&answered](std::optional<NowPlayingItem> item) { answered.push_back(bool(item)); });
        EXPECT_TRUE(waitFor([&] { return answered.size() > before; }));
    };
    refresh(); // the first one always runs
    clock.advance(9s);
    refresh();
    clock.advance(1s);
    refresh(); // exactly ten seconds: not yet
    // The interval must be exceeded, not just reached: refused at 9 s and at 10 s, run at 10.001
    // s.
    clock.advance(1ms);
    refresh();
    EXPECT_EQ(answered, (std::vector<bool>{true, false, false, true}));
    // A plain discovery does not move the refresh stamp.
    clock.advance(11s);
    // If this moved the stamp, the refresh right after it would come 0 s later and be refused. It
    // runs because 11 s have passed since the last refresh.
    current();
    refresh();
    EXPECT_EQ(answered.back(), true);
}

TEST_F(NowPlayingServiceTest, MuteNeverReachesAPlayerAndRefusedCommandsMoveOn)
{
    // Both players are playing, so either could take a command. The mute still goes to the sound
    // server, because it concerns the output and not a single player.
    players.running = {player(u"spotify"_qs, u"Playing"_qs, u"Sp"_qs), player(u"vlc"_qs, u"Playing"_qs, u"V"_qs)};
    bool done = false;
    service.perform(MediaAction::toggleMute, [&done] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(players.commands.isEmpty());
    ASSERT_EQ(processes.requests.size(), 1);
    EXPECT_EQ(processes.requests[0].arguments,
              (QStringList{u"set-sink-mute"_qs, u"@DEFAULT_SINK@"_qs, u"toggle"_qs}));

    // The first target turns the command down, so the next one is tried. Both attempts are
    // recorded, in ranking order.
    players.refusing = {u"org.mpris.MediaPlayer2.spotify"_qs};
    service.perform(MediaAction::next);
    ASSERT_EQ(players.commands.size(), 2);
    EXPECT_EQ(players.commands[0], std::pair(u"org.mpris.MediaPlayer2.spotify"_qs, MediaAction::next));
    EXPECT_EQ(players.commands[1], std::pair(u"org.mpris.MediaPlayer2.vlc"_qs, MediaAction::next));
}

TEST(NowPlayingServiceWithoutPorts, AnswersIdleAndIgnoresCommands)
{
    FakeClock clock;
    // Neither players nor processes are available. Items and commands must still be answered,
    // since a caller waiting for the callback would otherwise hang.
    NowPlayingService service(nullptr, nullptr, clock);
    std::optional<NowPlayingItem> item;
    service.currentItem([&item](NowPlayingItem answer) { item = answer; });
    ASSERT_TRUE(waitFor([&item] { return item.has_value(); }));
    EXPECT_EQ(item, NowPlayingItem::idle());
    bool done = false;
    service.perform(MediaAction::playPause, [&done] { done = true; });
    EXPECT_TRUE(done);
}
