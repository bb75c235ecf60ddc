// The Soundscapes card on the real state and the real radio and ambient
// services over fake players: which top element shows, the summary's texts
// and button, the mixer keeping the radio and the loops apart, the radio
// card's texts, and the hero's parts.
#include "PlainText.h"
#include "Slowdown.h"
#include "cards/soundscapes/AmbientSoundTile.h"
#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "cards/soundscapes/NowPlayingCard.h"
#include "cards/soundscapes/NowPlayingHero.h"
#include "cards/soundscapes/NowPlayingHeroModel.h"
#include "cards/soundscapes/QuranPlayerCard.h"
#include "cards/soundscapes/QuranPlayerModel.h"
#include "cards/soundscapes/QuranRecitationSection.h"
#include "cards/soundscapes/SoundscapeAmbientSection.h"
#include "kit/KitSlider.h"
#include "cards/soundscapes/SoundscapeDisclosure.h"
#include "cards/soundscapes/SoundscapeNowPlayingSummary.h"
#include "services/QuranAudioManager.h"
#include "services/SoundscapeAudioManager.h"
#include "state/AppState.h"

#include "FakeLoopPlayerFactory.h"
#include "FakePlatform.h"
#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"

#include <QLayout>
#include <QPointer>
#include <QSlider>
#include <QVariantAnimation>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Item = StreamPlayer::ItemStatus;
using TimeControl = StreamPlayer::TimeControlStatus;

// Gives a playing track by default, with the artist "Artist" and the source "Spotify" that the
// hero's subtitle and badge are checked against. Two calls with the same arguments compare equal,
// which the hero test uses.
NowPlayingItem track(const QString &title = QStringLiteral("Song"), bool playing = true)
{
    NowPlayingItem item;
    item.title = title;
    item.artist = QStringLiteral("Artist");
    item.source = QStringLiteral("Spotify");
    item.isPlaying = playing;
    return item;
}

// Each test gets a fresh application state and card. The card is not shown here, so most tests ask
// isVisibleTo, which answers for a widget as if the given ancestor were on screen; tests that need
// real geometry or paints call show() themselves.
struct NowPlayingCardTest : testing::Test
{
    // The initialisers rely on the order in which the members are declared: state takes its ports
    // from platform and its folder from records, and card is built on state.
    NowPlayingCardTest() : state(platform.ports(), records.path()), card(state) { card.resize(300, 900); }

    QuranAudioManager &radio() { return state.quranAudioManager(); }
    SoundscapeAudioManager &ambient() { return state.soundscapeAudioManager(); }
    SoundscapeNowPlayingSummary &summary() { return *card.summary(); }
    SoundscapeAmbientSection &mixer() { return *card.ambient(); }
    QuranPlayerCard &player() { return *card.radio()->player(); }

    // The radio on its selected station, reported as playing.
    void playRadio()
    {
        // The loops go first, so that the radio is the only one of our own sources left active.
        // The toggle only starts the radio when it is not already playing; from playing it would
        // pause, and the check at the end would fail. That ASSERT leaves this helper alone, and
        // the calling test goes on.
        ambient().stop();
        radio().togglePlayPause();
        platform.streamPlayers.last()->reportItem(Item::readyToPlay);
        platform.streamPlayers.last()->reportTimeControl(TimeControl::playing);
        ASSERT_EQ(radio().status(), QuranPlayerStatus::playing());
    }

    // Finds a track by the id a mix item carries, so that its title, file name or volume can be
    // looked up.
    const SoundscapeTrack &trackNamed(const QString &id)
    {
        for (const SoundscapeTrack &each : ambient().tracks()) {
            if (each.id == id)
                return each;
        }
        // An id that no track has yields the first track, so a wrong id shows up later as an
        // unexpected title or volume. The list must not be empty.
        return ambient().tracks().first();
    }

    // The live player of a loop, once its file was found (made, the first
    // time, away from the GUI).
    std::shared_ptr<FakeLoopPlayerFactory::State> loopOf(const QString &id)
    {
        // The factory's map is keyed by file path, so the entry is matched by the end of its key.
        // Until an entry whose file exists turns up, the result is an empty pointer; tests wait on
        // that before they dereference it to call fail() or heard().
        for (auto it = platform.loopPlayers.latest.cbegin(); it != platform.loopPlayers.latest.cend(); ++it) {
            if (it.key().endsWith(trackNamed(id).filename) && it.value()->exists)
                return it.value();
        }
        return {};
    }

    // The order of these four matters both ways: each is built after what it uses, and destruction
    // runs backwards, so the card goes before the state, the state before the platform, and the
    // records folder last.
    QTemporaryDir records;
    FakePlatform platform;
    AppState state;
    NowPlayingCard card;
};

TEST_F(NowPlayingCardTest, HeroOnlyForTheDesktopsPlayerWhileOurOwnAudioIsSilent)
{
    EXPECT_FALSE(card.showsHero());
    EXPECT_FALSE(card.hero()->isVisibleTo(&card));
    EXPECT_TRUE(card.summary()->isVisibleTo(&card));

    // From here until the idle item at the end the desktop's player keeps reporting the same
    // playing track, so each change of the hero in between comes from the radio or the loops
    // alone.
    state.setNowPlaying(track());
    EXPECT_TRUE(card.showsHero());
    EXPECT_TRUE(card.hero()->isVisibleTo(&card));
    EXPECT_EQ(card.hero()->item(), track());

    playRadio();
    EXPECT_FALSE(card.showsHero());
    // A paused radio counts as silent, although it still has its station, and the hero comes back.
    radio().togglePlayPause(); // paused
    EXPECT_EQ(radio().status(), QuranPlayerStatus::paused());
    EXPECT_TRUE(card.showsHero());

    // The check follows at once, without waiting for the loop's player, so asking for a loop has
    // to be enough to hide the hero. The radio is still paused here and plays no part in it.
    ambient().play(ambient().tracks().first());
    EXPECT_FALSE(card.showsHero());
    ambient().pause();
    EXPECT_TRUE(card.showsHero());

    // Nothing playing is recognised whatever language its title was
    // fetched in, and whatever the mute state.
    NowPlayingItem idle = NowPlayingItem::idle(true);
    idle.title = QStringLiteral("لا شيء قيد التشغيل");
    state.setNowPlaying(idle);
    EXPECT_FALSE(card.showsHero());
}

TEST_F(NowPlayingCardTest, SummaryTextsAndButton)
{
    EXPECT_EQ(summary().titleText()->text(), u"Nothing playing");
    EXPECT_EQ(summary().subtitleText()->text(), u"Choose Ambient or Radio");
    EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
    // Collapsed on purpose first, so that the click can be seen to expand the rail. With nothing
    // loaded the button starts no sound; it opens the Now Playing module, where a sound can be
    // chosen.
    state.setIsExpanded(false);
    summary().button()->click();
    EXPECT_EQ(state.selectedModule(), RailModule::nowPlaying);
    EXPECT_TRUE(state.isExpanded());

    // A loop's file is found (made, the first time) away from the GUI,
    // and it plays once its player is heard.
    ambient().play(ambient().tracks().first());
    // The limit is long because the sound's file may have to be made on the first run. The wait
    // ends as soon as the condition holds, so a quick run does not pay for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ambient().isPlaying(); }, scaledMs(60000)));
    EXPECT_EQ(summary().titleText()->text(), ambient().tracks().first().title);
    EXPECT_EQ(summary().subtitleText()->text(), u"Ambient soundscape");
    EXPECT_EQ(summary().button()->symbol(), u"pause.circle.fill");
    // With a second loop the title turns from the track's own name to the mix wording, and the
    // subtitle gives the count. The wait is for a count of 2, because isPlaying() is already true
    // from the first loop.
    ambient().play(ambient().tracks()[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ambient().playingCount() == 2; }, scaledMs(60000)));
    EXPECT_EQ(summary().titleText()->text(), u"Ambient Mix");
    EXPECT_EQ(plain(summary().subtitleText()->text()), u"2 sounds playing");
    // One press pauses both loops and the next resumes them. Neither check waits, so both changes
    // must take effect within the click.
    summary().button()->click();
    EXPECT_FALSE(ambient().isPlaying());
    EXPECT_EQ(summary().subtitleText()->text(), u"Paused");
    EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
    summary().button()->click();
    EXPECT_TRUE(ambient().isPlaying());

    // The radio takes the button before the loops and never stops them.
    ambient().pause();
    // The radio is started through its manager and not through the card's play button, which would
    // clear the loops. That is why both paused loops are still active at the end of the test.
    radio().togglePlayPause();
    EXPECT_EQ(summary().subtitleText()->text(), u"Tuning...");
    EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
    // The station's Arabic name is the title even though the rest of the summary is in English
    // here.
    EXPECT_EQ(summary().titleText()->text(), radio().currentStation()->nameArabic);
    summary().button()->click(); // does nothing while tuning in
    EXPECT_EQ(radio().status(), QuranPlayerStatus::loading());
    // The report that the stream plays is enough to leave the tuning state; no item report comes
    // before it in this test.
    platform.streamPlayers.last()->reportTimeControl(TimeControl::playing);
    EXPECT_EQ(summary().subtitleText()->text(), u"Radio is live");
    EXPECT_EQ(summary().button()->symbol(), u"pause.circle.fill");
    summary().button()->click();
    EXPECT_EQ(radio().status(), QuranPlayerStatus::paused());
    EXPECT_EQ(ambient().activeTrackIDs().size(), 2);
}

TEST_F(NowPlayingCardTest, TheMixerStopsTheRadioBeforeAnyLoopChanges)
{
    // Notes the radio's status at each change of the loops. Looking only at the end could not tell
    // whether the radio stopped before or after the first loop started.
    QList<QuranPlayerStatus> radioWhenLoopsChanged;
    QObject::connect(&ambient(), &SoundscapeAudioManager::changed, &card,
                     [&] { radioWhenLoopsChanged.append(radio().status()); });

    playRadio();
    // playRadio stops the loops itself, which may already have been recorded. Only what the mix
    // button causes must be left in the list.
    radioWhenLoopsChanged.clear();
    mixer().mixButtons().first()->click();
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(radioWhenLoopsChanged.isEmpty());
    for (const QuranPlayerStatus &status : radioWhenLoopsChanged)
        EXPECT_EQ(status, QuranPlayerStatus::idle());
    // Stopping lets go of the current station, unlike pausing or a refused play, after which the
    // summary still shows the station's name.
    EXPECT_FALSE(radio().currentStation());
    // The mix button has to switch on exactly the mix's sounds, each at the volume the mix gives
    // it and not at whatever volume the track had before.
    const SoundscapeMix &mix = ambient().mixes().first();
    EXPECT_EQ(ambient().activeTrackIDs().size(), mix.items.size());
    for (const SoundscapeMix::Item &item : mix.items) {
        EXPECT_TRUE(ambient().activeTrackIDs().contains(item.trackID));
        EXPECT_DOUBLE_EQ(ambient().volume(trackNamed(item.trackID)), item.volume);
    }

    // A tile tap, also one that switches a loop off, stops the radio.
    playRadio();
    // Started through the manager, the loop leaves the radio playing, so both are active. The tap
    // below then switches this loop off, and the radio must still go from paused to idle.
    ambient().play(ambient().tracks().first());
    radio().togglePlayPause(); // paused
    mixer().tiles().first()->toggleButton()->click();
    EXPECT_EQ(radio().status(), QuranPlayerStatus::idle());
    EXPECT_TRUE(ambient().activeTrackIDs().isEmpty());
    EXPECT_FALSE(mixer().tiles().first()->slider()->isVisibleTo(&mixer()));
    EXPECT_FALSE(mixer().clearButton()->isEnabled());

    // Clearing leaves a playing radio alone.
    ambient().play(ambient().tracks().first());
    EXPECT_TRUE(mixer().clearButton()->isEnabled());
    playRadio();
    // playRadio has just stopped the loops, so one is started again; otherwise the clear button
    // would have nothing to clear. Unlike a tile or a mix button, clearing must not touch the
    // radio.
    ambient().play(ambient().tracks().first());
    mixer().clearButton()->click();
    EXPECT_TRUE(ambient().activeTrackIDs().isEmpty());
    EXPECT_EQ(radio().status(), QuranPlayerStatus::playing());
}

// A sound of a mix whose player fails (as every player does without a
// sound device) shows the error under the grid, leaves its tile inactive,
// and the summary no longer counts it.
TEST_F(NowPlayingCardTest, ASoundThatCannotPlayIsSaidAndNotCounted)
{
    const SoundscapeMix &mix = ambient().mixes().first();
    // The texts below depend on this size: "2 sounds playing" before the first failure, and the
    // name of the single remaining sound after it.
    ASSERT_EQ(mix.items.size(), 2);
    mixer().mixButtons().first()->click();
    // The loops' files are found (made, the first time) away from the GUI.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loopOf(mix.items[0].trackID) && loopOf(mix.items[1].trackID); },
                                scaledMs(60000)));
    // The fake players report by themselves as soon as they are made, so both sounds are already
    // counted once their files exist.
    EXPECT_EQ(plain(summary().subtitleText()->text()), u"2 sounds playing");

    // One of two fails, so the summary drops from the mix wording to that of a single loop, with
    // the surviving sound's own title. The error shows although the other sound goes on playing.
    loopOf(mix.items[0].trackID)->fail();
    EXPECT_TRUE(mixer().errorText()->isVisibleTo(&mixer()));
    EXPECT_EQ(mixer().errorText()->text(), u"Amvo could not play this sound.");
    EXPECT_EQ(summary().titleText()->text(), trackNamed(mix.items[1].trackID).title);
    EXPECT_EQ(summary().subtitleText()->text(), u"Ambient soundscape");
    for (AmbientSoundTile *tile : mixer().tiles())
        EXPECT_EQ(tile->isActive(), tile->sound().id == mix.items[1].trackID) << tile->sound().id.toStdString();

    // With the last sound gone the summary returns to its starting texts, while the error stays
    // visible in the mixer.
    loopOf(mix.items[1].trackID)->fail();
    EXPECT_TRUE(mixer().errorText()->isVisibleTo(&mixer()));
    EXPECT_EQ(summary().titleText()->text(), u"Nothing playing");
    EXPECT_EQ(summary().subtitleText()->text(), u"Choose Ambient or Radio");
    EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
    for (AmbientSoundTile *tile : mixer().tiles())
        EXPECT_FALSE(tile->isActive());
}

// A loop's player may take seconds to answer, and on a machine without a
// sound device it then refuses: until it says it is heard, its tile shows
// it starting, without a slider, and the summary never says it plays.
TEST_F(NowPlayingCardTest, NothingIsSaidToPlayBeforeItsPlayerIsHeard)
{
    using State = SoundscapeAudioManager::SoundState;
    // Set before the mix is started, so that its players stay silent until the test calls heard()
    // or fail() on them.
    platform.loopPlayers.reportsAtOnce = false;
    const SoundscapeMix &mix = ambient().mixes().first();
    ASSERT_EQ(mix.items.size(), 2);
    // Both collect over the whole run: the subtitle and button symbol at each change, and every
    // slider found visible at such a moment. A wrong text that shows only briefly between two
    // changes is caught as well.
    QStringList said;
    int sliders = 0;
    // Qt calls slots in the order they were connected. The card was built earlier, so a refresh it
    // does directly on this signal comes before the texts are read here.
    QObject::connect(&ambient(), &SoundscapeAudioManager::changed, &card, [&] {
        said.append(plain(summary().subtitleText()->text()) + u' ' + summary().button()->symbol());
        for (AmbientSoundTile *tile : mixer().tiles())
            sliders += tile->slider()->isVisibleTo(&mixer()) ? 1 : 0;
    });
    const auto started = [&] {
        return QTest::qWaitFor([&] { return loopOf(mix.items[0].trackID) && loopOf(mix.items[1].trackID); }, scaledMs(60000));
    };
    // Looks for the words that belong to audible sound: "2 sounds playing", "Ambient soundscape"
    // and "pause.circle.fill". The search minds case and reads only subtitles and symbols, so
    // "Starting... play.circle.fill" does not match, nor does the title "Nothing playing", which
    // is not recorded.
    const auto claimsToPlay = [&] {
        for (const QString &each : std::as_const(said)) {
            if (each.contains(u"playing") || each.contains(u"soundscape") || each.contains(u"pause"))
                return true;
        }
        return false;
    };

    // Both refused, as without a sound device.
    mixer().mixButtons().first()->click();
    // Read straight after the click, before either player can have answered. The button keeps its
    // play symbol while the sounds are starting.
    EXPECT_EQ(summary().subtitleText()->text(), u"Starting...");
    EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
    EXPECT_FALSE(card.showsHero());
    // Tiles outside the mix must stay off, so each tile is compared with its own expected state:
    // starting with an hourglass inside the mix, off with a plus outside it.
    for (AmbientSoundTile *tile : mixer().tiles()) {
        const bool inMix = tile->sound().id == mix.items[0].trackID || tile->sound().id == mix.items[1].trackID;
        EXPECT_EQ(tile->state(), inMix ? State::starting : State::off) << tile->sound().id.toStdString();
        EXPECT_EQ(tile->toggleButton()->symbol(), inMix ? u"hourglass" : u"plus.circle");
    }
    ASSERT_TRUE(started());
    loopOf(mix.items[0].trackID)->fail();
    loopOf(mix.items[1].trackID)->fail();
    // Checked after both refusals, so it covers the start and each failure in one go; the recorded
    // texts are printed if it does not hold.
    EXPECT_FALSE(claimsToPlay()) << said.join(u" | ").toStdString();
    EXPECT_EQ(sliders, 0);
    EXPECT_EQ(summary().titleText()->text(), u"Nothing playing");
    EXPECT_EQ(summary().subtitleText()->text(), u"Choose Ambient or Radio");
    EXPECT_TRUE(mixer().errorText()->isVisibleTo(&mixer()));

    // One heard, one refused later.
    said.clear();
    // The same mix is started again after both its sounds failed, so an earlier refusal must not
    // keep a sound from being tried anew. The slider count is not reset, as it is known to be 0.
    mixer().mixButtons().first()->click();
    ASSERT_TRUE(started());
    EXPECT_FALSE(claimsToPlay()) << said.join(u" | ").toStdString();
    EXPECT_EQ(sliders, 0);
    // Only the first sound is heard while the second is still starting. The summary counts heard
    // sounds alone, so it uses the single-loop wording and not "2 sounds playing".
    loopOf(mix.items[0].trackID)->heard();
    EXPECT_EQ(summary().subtitleText()->text(), u"Ambient soundscape");
    EXPECT_EQ(summary().button()->symbol(), u"pause.circle.fill");
    AmbientSoundTile *heard = nullptr;
    for (AmbientSoundTile *tile : mixer().tiles()) {
        if (tile->sound().id == mix.items[0].trackID)
            heard = tile;
    }
    ASSERT_TRUE(heard);
    EXPECT_TRUE(heard->isActive());
    EXPECT_TRUE(heard->slider()->isVisibleTo(&mixer()));
    // A sound that fails while starting was never counted, so the summary's texts stay on the one
    // that is heard.
    loopOf(mix.items[1].trackID)->fail();
    EXPECT_EQ(summary().titleText()->text(), trackNamed(mix.items[0].trackID).title);
    EXPECT_EQ(summary().subtitleText()->text(), u"Ambient soundscape");
}

// A Play the radio could not carry out is said in one state under the
// station's name, and the box keeps the height it has with nothing loaded.
TEST_F(NowPlayingCardTest, ARefusedPlayIsSaidInOneStateAtOneHeight)
{
    card.show();
    // Layout requests wait in the event queue, so they are delivered before the height is read.
    // Otherwise the height could still be the one from before the text changed.
    const auto height = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return summary().height();
    };
    const int idle = height();
    // The first refusal is reached through the stream player's report of no sound device, and must
    // turn into exactly this error. The second is set on the manager directly.
    const QuranPlayerStatus refusals[] = {QuranPlayerStatus::error(u"Amvo could not play this sound."_qs),
                                          QuranPlayerStatus::networkUnavailable()};
    // The summary's own short wording for each refusal, index for index with the array above. The
    // error's message is not repeated here.
    const char16_t *texts[] = {u"Radio could not play", u"No internet connection"};
    for (int i = 0; i < 2; ++i) {
        // Brings the second round back from the first one's error, so that both begin with a
        // stopped radio and pass through the tuning state.
        radio().stop();
        radio().togglePlayPause();
        EXPECT_EQ(summary().subtitleText()->text(), u"Tuning...");
        EXPECT_EQ(height(), idle);
        if (i == 0)
            platform.streamPlayers.last()->reportItem(Item::noSoundDevice);
        else
            radio().setStatus(refusals[i]);
        ASSERT_EQ(radio().status(), refusals[i]);
        EXPECT_EQ(summary().titleText()->text(), radio().currentStation()->nameArabic);
        EXPECT_EQ(summary().subtitleText()->text(), QString::fromUtf16(texts[i]));
        EXPECT_EQ(summary().button()->symbol(), u"play.circle.fill");
        EXPECT_EQ(height(), idle);
    }
}

// A loop that fails after it played loses its slider and the tile its
// height at once: no paint shows the tile tall with its slider gone.
TEST_F(NowPlayingCardTest, AFailedTileCollapsesWithItsSlider)
{
    // Set before the section opens, so that neither the section nor the tile is caught halfway
    // through a motion when heights are compared.
    platform.appearance.setPrefersReducedMotion(true);
    card.ambientDisclosure()->setExpanded(true);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card, scaledMs(5000)));
    AmbientSoundTile *tile = mixer().tiles().first();
    // A tile of the other row, off all along.
    AmbientSoundTile *off = mixer().tiles().last();
    tile->toggleButton()->click();
    // Being active is not enough: the tile must really have grown beyond an inactive one, or the
    // collapse below would be nothing to see.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->isActive() && tile->height() > off->height(); }, scaledMs(60000)));

    // No events are processed between the failure and the two checks. The slider must be hidden
    // and the tile's height corrected within the call itself, which leaves no room for a paint in
    // between.
    loopOf(tile->sound().id)->fail();
    EXPECT_FALSE(tile->slider()->isVisibleTo(tile));
    EXPECT_EQ(tile->height(), off->height());
}

TEST_F(NowPlayingCardTest, SlidersStoreTheirEndsExactly)
{
    const SoundscapeTrack &first = ambient().tracks().first();
    mixer().tiles().first()->toggleButton()->click();
    QSlider *slider = mixer().tiles().first()->slider();
    // The slider appears only once the loop is heard, so the test waits for it before it reads or
    // moves it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisibleTo(&mixer()); }, scaledMs(60000)));
    EXPECT_EQ(slider->value(), qRound(ambient().volume(first) * AmbientSoundTile::sliderSteps));
    // Compared with plain equality, not with a tolerance: the last step must store exactly 1.0 and
    // the first exactly 0.0, with no rounding left over from the division into steps.
    slider->setValue(slider->maximum());
    EXPECT_EQ(ambient().volume(first), 1.0);
    slider->setValue(slider->minimum());
    EXPECT_EQ(ambient().volume(first), 0.0);
    // Kept while the application runs, also after a stop and a start.
    mixer().tiles().first()->toggleButton()->click();
    // Two taps, one to stop and one to start. The slider must come back at 0, the value last set,
    // and not at the track's starting volume. The value can be read before the loop is heard
    // again.
    mixer().tiles().first()->toggleButton()->click();
    EXPECT_EQ(slider->value(), 0);
}

TEST_F(NowPlayingCardTest, RadioCardTextsFollowTheStatus)
{
    // One row for each status, with what the card must show for it. Only loading disables the
    // button. The error row carries markup that must come back unchanged as plain characters, and
    // its message is shown in full, unlike in the summary.
    const struct
    {
        QuranPlayerStatus status;
        const char *text;
        const char *button;
        const char *symbol;
        bool enabled;
    } cases[] = {
        {QuranPlayerStatus::idle(), "Choose a station and press play.", "Play", "play.fill", true},
        {QuranPlayerStatus::loading(), "Tuning live stream...", "Loading", "hourglass", false},
        {QuranPlayerStatus::playing(), "Live stream playing.", "Pause", "pause.fill", true},
        {QuranPlayerStatus::paused(), "Paused", "Play", "play.fill", true},
        {QuranPlayerStatus::networkUnavailable(), "Qur'an radio requires an internet connection.", "Play", "play.fill",
         true},
        {QuranPlayerStatus::error(QStringLiteral("Stream <b>gone</b>.")), "Stream <b>gone</b>.", "Play", "play.fill",
         true},
    };
    for (const auto &c : cases) {
        // The status is set on the manager directly, so no stream is involved and the card's texts
        // must follow the status alone.
        radio().setStatus(c.status);
        EXPECT_EQ(player().statusLine()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(player().primaryButton()->text(), QString::fromLatin1(c.button));
        EXPECT_EQ(player().primaryButton()->symbol(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(player().primaryButton()->isEnabled(), c.enabled) << c.text;
    }
    // With nothing saved, the built-in station is the selected one and the only one offered, so
    // there is a single chip.
    const QuranRadioStation bahrain = QuranAudioManager::bahrainStation();
    EXPECT_EQ(player().titleArabic()->text(), bahrain.nameArabic);
    EXPECT_EQ(player().titleEnglish()->text(), bahrain.nameEnglish);
    EXPECT_EQ(player().attributionLine()->text(), bahrain.attributionText);
    EXPECT_EQ(player().stationChips().size(), 1);
}

TEST_F(NowPlayingCardTest, RadioCardWithoutStationsAndWithAnUnknownSelection)
{
    // Switching off the only station leaves none: the titles and lines turn to the empty wording,
    // the hint appears and there is nothing to press.
    radio().setIsBahrainStationEnabled(false);
    EXPECT_EQ(player().titleArabic()->text(), u"No station enabled");
    EXPECT_EQ(player().titleEnglish()->text(), u"Add a station in Settings");
    EXPECT_EQ(player().statusLine()->text(), u"No radio station is enabled.");
    EXPECT_EQ(player().attributionLine()->text(), u"No radio station enabled");
    EXPECT_TRUE(player().stationChips().isEmpty());
    EXPECT_TRUE(player().emptyHint()->isVisibleTo(&player()));
    EXPECT_FALSE(player().primaryButton()->isEnabled());

    const auto saved = radio().saveCustomStation(std::nullopt, QStringLiteral("Mine"),
                                                 QStringLiteral("https://radio.example/live"));
    ASSERT_TRUE(std::holds_alternative<QuranRadioStation>(saved));
    // No station has this id. The card must fall back to the station that exists, show its name,
    // keep its chip visible and leave the play button usable.
    radio().setSelectedStationID(QStringLiteral("gone"));
    EXPECT_EQ(player().stationChips().size(), 1);
    EXPECT_FALSE(player().stationChips().first()->isHidden());
    EXPECT_FALSE(player().emptyHint()->isVisibleTo(&player()));
    EXPECT_EQ(player().titleArabic()->text(), u"Mine");
    EXPECT_EQ(player().statusLine()->text(), u"Choose a station and press play.");
    EXPECT_TRUE(player().primaryButton()->isEnabled());
}

TEST_F(NowPlayingCardTest, PlayingTheRadioSilencesTheLoopsButPausingLeavesThem)
{
    ambient().play(ambient().tracks().first());
    // Pressing play on the card clears the loops at once, while the stream is still loading and
    // before the radio can be heard.
    player().primaryButton()->click();
    EXPECT_TRUE(ambient().activeTrackIDs().isEmpty());
    EXPECT_EQ(radio().status(), QuranPlayerStatus::loading());
    platform.streamPlayers.last()->reportTimeControl(TimeControl::playing);

    ambient().play(ambient().tracks().first()); // started behind the card's back
    // The radio plays now, so the same button means pause. Only starting the radio clears the
    // loops; pausing it must leave the one that was started in the meantime.
    player().primaryButton()->click();
    EXPECT_EQ(radio().status(), QuranPlayerStatus::paused());
    EXPECT_EQ(ambient().activeTrackIDs().size(), 1);
}

TEST_F(NowPlayingCardTest, SectionsOpenOnTheirOwn)
{
    // Makes opening and closing a single step, so visibility can be read right after each click.
    // Both sections are open together for a while, and closing one must not close the other.
    platform.appearance.setPrefersReducedMotion(true);
    EXPECT_FALSE(card.ambientDisclosure()->content()->isVisibleTo(&card));
    card.ambientDisclosure()->header()->click();
    card.radioDisclosure()->header()->click();
    EXPECT_TRUE(card.ambientDisclosure()->content()->isVisibleTo(&card));
    EXPECT_TRUE(card.radioDisclosure()->content()->isVisibleTo(&card));
    card.ambientDisclosure()->header()->click();
    EXPECT_FALSE(card.ambientDisclosure()->content()->isVisibleTo(&card));
    EXPECT_TRUE(card.radioDisclosure()->content()->isVisibleTo(&card));
}

// Opening a section moves what lies below it frame by frame on the
// section's spring, never in one jump; closing shrinks it the same way,
// the content leaving inside the section's room and never over its header.
// With reduced motion both are one step.
TEST_F(NowPlayingCardTest, ASectionOpensAndClosesAsItsHeightMoves)
{
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card, scaledMs(5000)));
    SoundscapeDisclosure &section = *card.ambientDisclosure();
    // The card takes the height it asks for, as in the rail's panel.
    const auto radioTop = [&] {
        // A layout's request may post its parent's: each pass takes one.
        for (int pass = 0; pass < 6; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Without this the card would keep its old height and the header's position would not
        // follow what the section asks for. The radio header lies right below, so its top measures
        // the height of the ambient section.
        card.resize(card.width(), card.sizeHint().height());
        return card.radioDisclosure()->header()->mapTo(&card, QPoint()).y();
    };
    // Frames of 16 ms, from the section's running motion held still.
    const auto frames = [&](const std::function<void()> &each) {
        // A guarded pointer, because the animation may be deleted once it finishes; it is tested
        // again before each further use.
        QPointer<QVariantAnimation> motion;
        // Only direct children are searched, so that an animation belonging to a widget deeper in
        // the section is not taken for the section's own.
        for (QVariantAnimation *child : section.findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->state() == QAbstractAnimation::Running)
                motion = child;
        }
        if (!motion) {
            ADD_FAILURE() << "nothing moves";
            return;
        }
        // Paused so that real time cannot advance it between two frames; from here only
        // setCurrentTime moves it.
        motion->pause();
        const int duration = motion->duration();
        for (int ms = 0; motion && ms <= duration; ms += 16) {
            motion->setCurrentTime(ms);
            each();
        }
        // The 16 ms steps need not land on the end: a duration of 300 would stop at 288. Setting
        // the full duration finishes the motion in that case; if the loop already reached it, this
        // changes nothing.
        if (motion)
            motion->setCurrentTime(duration);
    };
    // Takes the positions of a motion and checks that they start and end where they should, never
    // turn back and contain no large step. For a way of 240 pixels no step may exceed 80, so a
    // single jump of 240 fails.
    const auto expectGlides = [](const QList<int> &tops, int from, int to) {
        ASSERT_GE(tops.size(), 6);
        EXPECT_EQ(tops.first(), from);
        EXPECT_EQ(tops.last(), to);
        int largest = 0;
        for (qsizetype i = 1; i < tops.size(); ++i) {
            largest = std::max(largest, std::abs(tops[i] - tops[i - 1]));
            EXPECT_TRUE(from < to ? tops[i] >= tops[i - 1] : tops[i] <= tops[i - 1]) << "frame " << i;
        }
        EXPECT_LE(largest, std::abs(to - from) / 3);
    };

    const int closedTop = radioTop();
    section.header()->click();
    // In its place and taking clicks from the first frame.
    EXPECT_TRUE(section.content()->isVisibleTo(&card));
    QList<int> opening{radioTop()};
    frames([&] { opening.append(radioTop()); });
    const int openTop = radioTop();
    // Makes sure the section has real height to travel; on a way of a few pixels the check for
    // gliding would mean little.
    EXPECT_GT(openTop - closedTop, 100);
    expectGlides(opening, closedTop, openTop);
    EXPECT_TRUE(section.content()->isVisibleTo(&card));

    // The header's symbol and title, which nothing may cover as the
    // content leaves (the chevron turns, so it is left out).
    const QRect header = section.header()->geometry().translated(section.mapTo(&card, QPoint()));
    const QRect words(header.left(), header.top(), header.width() / 2, header.height());
    // Taken with the section fully open and at rest, as the picture each closing frame is compared
    // with.
    const QImage still = card.grab(words).toImage();
    section.header()->click();
    QList<int> closing{radioTop()};
    int covered = 0;
    frames([&] {
        closing.append(radioTop());
        // The card's glass shifts a shade as the card shrinks; a picture
        // of the content over the header changes far more.
        const QImage now = card.grab(words).toImage();
        // The largest difference of any colour channel over all pixels, so one covered pixel is
        // enough. A channel going from 40 to 48 differs by 8 and passes; from 40 to 60 it differs
        // by 20 and the frame counts as covered.
        int largest = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                const QColor a = now.pixelColor(x, y);
                const QColor b = still.pixelColor(x, y);
                largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue())});
            }
        }
        if (largest > 12)
            ++covered;
    });
    expectGlides(closing, openTop, closedTop);
    EXPECT_EQ(covered, 0);
    EXPECT_FALSE(section.content()->isVisibleTo(&card));

    platform.appearance.setPrefersReducedMotion(true);
    // Asks whether any motion of the section itself is running. Right after a click with reduced
    // motion there must be none, and the height must already be the final one measured earlier.
    const auto moving = [&] {
        const auto all = section.findChildren<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly);
        return std::any_of(all.begin(), all.end(),
                           [](QVariantAnimation *each) { return each->state() == QAbstractAnimation::Running; });
    };
    section.header()->click();
    EXPECT_FALSE(moving());
    EXPECT_EQ(radioTop(), openTop);
    section.header()->click();
    EXPECT_FALSE(moving());
    EXPECT_EQ(radioTop(), closedTop);
    EXPECT_FALSE(section.content()->isVisibleTo(&card));
}

// The sounds' names show whole, all at one size, wrapping where they must,
// in either language and at the widths the card takes.
TEST(AmbientSoundTileTest, EveryNameShowsWholeAtOneSize)
{
    // A new platform, state and card for each language, so the sounds' titles are in that language
    // from the start.
    for (const QString &language : {u"english"_qs, u"arabic"_qs}) {
        FakePlatform platform({{QStringLiteral("appLanguage"), language}});
        QTemporaryDir records;
        AppState state(platform.ports(), records.path());
        NowPlayingCard card(state);
        platform.appearance.setPrefersReducedMotion(true);
        card.ambientDisclosure()->setExpanded(true);
        for (const int width : {280, 320}) {
            card.resize(width, 900);
            card.show();
            // The layouts are run by hand from the outside in, as each one gives the next its
            // size. The titles wrap by the tile's width, so an inner layout run first would wrap
            // them for an old width.
            card.layout()->activate();
            card.ambientDisclosure()->content()->layout()->activate();
            card.ambient()->layout()->activate();
            for (AmbientSoundTile *tile : card.ambient()->tiles()) {
                const QString title = tile->sound().title;
                const QStringList lines = tile->titleLines();
                ASSERT_FALSE(lines.isEmpty()) << title.toStdString();
                EXPECT_LE(lines.size(), 2) << title.toStdString();
                // Joining the lines with single spaces must give the title back, so nothing was
                // cut off, shortened or broken inside a word.
                EXPECT_EQ(lines.join(u' '), title) << language.toStdString() << " at " << width;
                EXPECT_EQ(AmbientSoundTile::titleFont().pixelSize(), RailPainting::font(12, QFont::Bold).pixelSize());
                // A width of a million pixels keeps any title on one line, which yields the height
                // of a single line. The tile must have room for two, even if its name needs one: a
                // line of 14.4 asks for 28.8, rounded up to 29.
                EXPECT_GE(tile->toggleButton()->height(),
                          int(std::ceil(RailPainting::textHeight(1e6, title, AmbientSoundTile::titleFont(), 1) * 2)));
            }
        }
    }
}

// An active tile's title takes the module's hue but reads on the tile in
// either look; its symbol and mark keep the tint itself.
TEST_F(NowPlayingCardTest, TheActiveTileTitleReadsInEitherLook)
{
    ambient().play(ambient().tracks().first());
    AmbientSoundTile *tile = mixer().tiles().first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->isActive(); }, scaledMs(60000)));
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        // The tile's fill is translucent, so it is first laid over the card's ground; contrast can
        // only be judged against the colour that is really seen behind the title.
        const QColor tileFill = ColorContrast::over(
            RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.62), ColorContrast::cardGround(scheme));
        EXPECT_GE(ColorContrast::contrast(tile->titleColor(scheme), tileFill), 4.5) << int(scheme);
    }
}

// The summary's box shows its rim on both sides in the light look.
TEST_F(NowPlayingCardTest, TheSummaryRimShowsAllRound)
{
    SoundscapeNowPlayingSummary &box = summary();
    // Fixes the look for this one widget, whatever look the platform reports.
    box.setProperty(RailPainting::colorSchemeProperty, int(TovikColorScheme::light));
    box.resize(280, 60);
    const QColor ground = ColorContrast::cardGround(TovikColorScheme::light);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ground);
    // The empty flags leave out the child widgets and the window background, so only the box's own
    // painting lands on the ground colour and no text or button can be sampled by accident.
    box.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    const int middle = box.height() / 2;
    const auto rim = [&](bool leading) {
        // 1 is the ratio of two equal colours, so a rim that cannot be seen leaves it there. The
        // better of the two outermost pixels counts, compared with one a little inside: for a
        // width of 280 that is 0 and 1 against 6, and 279 and 278 against 273.
        double best = 1;
        const int inside = leading ? 6 : box.width() - 7;
        for (int inset = 0; inset < 2; ++inset) {
            const int x = leading ? inset : box.width() - 1 - inset;
            best = std::max(best, ColorContrast::contrast(image.pixelColor(x, middle), image.pixelColor(inside, middle)));
        }
        return best;
    };
    EXPECT_GE(rim(true), 1.15);
    EXPECT_GE(rim(false), 1.15);
    // The top and bottom edges too.
    const int across = box.width() / 2 + 40;
    // At 180 across, row 0 is compared with row 5, and at the bottom row 59 with row 54. Here the
    // outermost pixel alone must show the rim.
    EXPECT_GE(ColorContrast::contrast(image.pixelColor(across, 0), image.pixelColor(across, 5)), 1.15);
    EXPECT_GE(ColorContrast::contrast(image.pixelColor(across, box.height() - 1), image.pixelColor(across, box.height() - 6)),
              1.15);
}

TEST(QuranPlayerModelTest, ArabicTranslatesTheButtonTheIdleTextsAndThePlayersReports)
{
    FakePlatform platform({{QStringLiteral("appLanguage"), QStringLiteral("arabic")}});
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    QuranAudioManager &radio = state.quranAudioManager();
    // No card is built: the model's functions read the manager directly, which is idle at first,
    // and each later status is set by hand.
    EXPECT_EQ(QuranPlayerModel::primaryButtonTitle(radio), u"تشغيل");
    EXPECT_EQ(QuranPlayerModel::statusText(radio), u"اختر محطة واضغط تشغيل.");
    radio.setStatus(QuranPlayerStatus::loading());
    EXPECT_EQ(QuranPlayerModel::primaryButtonTitle(radio), u"جارٍ التحميل");
    EXPECT_EQ(QuranPlayerModel::statusText(radio), u"جارٍ ضبط البث المباشر...");
    radio.setStatus(QuranPlayerStatus::paused());
    EXPECT_EQ(QuranPlayerModel::statusText(radio), u"متوقف مؤقتاً");
    radio.setStatus(QuranPlayerStatus::networkUnavailable());
    EXPECT_EQ(QuranPlayerModel::statusText(radio), u"إذاعة القرآن تحتاج إلى اتصال بالإنترنت.");
    EXPECT_EQ(QuranPlayerModel::statusColour(radio), QuranPlayerModel::StatusColour::orange);
}

TEST(NowPlayingHeroModelTest, ArtworkBadgeSubtitleAndSquare)
{
    // Pairs a location as a player may report it with the address expected from it. Blank counts
    // as none, spaces around an address are trimmed, and a plain path becomes a file address.
    const struct
    {
        std::optional<QString> location;
        std::optional<QString> url;
    } artwork[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("  https://i.example/a.jpg \n"), QStringLiteral("https://i.example/a.jpg")},
        {QStringLiteral("http://i.example/a.jpg"), QStringLiteral("http://i.example/a.jpg")},
        {QStringLiteral("HTTPS://i.example/a.jpg"), QStringLiteral("file:HTTPS://i.example/a.jpg")},
        {QStringLiteral("/run/user/1000/art.png"), QStringLiteral("file:///run/user/1000/art.png")},
    };
    for (const auto &c : artwork) {
        NowPlayingItem item = track();
        item.artworkLocation = c.location;
        const std::optional<QUrl> url = NowPlayingHeroModel::artworkURL(item);
        EXPECT_EQ(url.has_value(), c.url.has_value()) << c.location.value_or(u"none"_qs).toStdString();
        // Nothing is left to compare when either side is absent; a mismatch between the two was
        // already reported above.
        if (!url || !c.url)
            continue;
        // A scheme in capitals is not a web address: it names a file.
        if (c.url->startsWith(u"file:H")) {
            EXPECT_TRUE(url->isLocalFile());
        } else {
            EXPECT_EQ(url->toString(), *c.url);
        }
    }

    // Names are matched with their capitals: "Spotify" has a symbol of its own, while "spotify"
    // gets the general one but keeps its text as given. An empty source is labelled "Audio".
    const struct
    {
        const char *source;
        const char *symbol;
        const char *text;
    } badges[] = {
        {"Spotify", "music.note.list", "Spotify"},     {"spotify", "music.note", "spotify"},
        {"SoundCloud", "waveform", "SoundCloud"},      {"Anghami", "music.note.tv", "Anghami"},
        {"YouTube Music", "play.rectangle.fill", "YouTube Music"}, {"", "music.note", "Audio"},
    };
    for (const auto &c : badges) {
        EXPECT_EQ(NowPlayingHeroModel::badgeSymbol(QString::fromLatin1(c.source)), QString::fromLatin1(c.symbol));
        EXPECT_EQ(NowPlayingHeroModel::badgeText(QString::fromLatin1(c.source)), QString::fromLatin1(c.text));
    }

    NowPlayingItem item = track();
    EXPECT_EQ(NowPlayingHeroModel::subtitle(item), u"Artist \u00B7 Spotify");
    // The separator belongs between two parts, so it must vanish with the artist; with the source
    // gone too, the subtitle is empty.
    item.artist.clear();
    EXPECT_EQ(NowPlayingHeroModel::subtitle(item), u"Spotify");
    item.source.clear();
    EXPECT_EQ(NowPlayingHeroModel::subtitle(item), u"");
    // The artwork's square takes the shorter side, here the height.
    EXPECT_EQ(NowPlayingHeroModel::squareSide(QSizeF(300, 238)), 238);
}

TEST_F(NowPlayingCardTest, HeroControlsShowThePlayersState)
{
    // Starts paused and muted, and both are flipped below, so each button is seen in both of its
    // states and the hero must update in place.
    NowPlayingItem item = track(QStringLiteral("Song"), false);
    item.isMuted = true;
    state.setNowPlaying(item);
    NowPlayingHero *hero = card.hero();
    hero->resize(300, NowPlayingHero::heroHeight);
    // The square is centred: 300 less 238 leaves 62, which is 31 on either side.
    EXPECT_EQ(hero->square(), QRectF(31, 0, 238, 238));
    EXPECT_EQ(hero->playPauseButton()->symbol(), u"play.fill");
    EXPECT_EQ(hero->muteButton()->symbol(), u"speaker.slash.fill");
    // The tooltip names what a press will do, while the symbol shows the present state, so a muted
    // player reads "Unmute".
    EXPECT_EQ(hero->muteButton()->toolTip(), u"Unmute");
    EXPECT_EQ(hero->previousButton()->toolTip(), u"Previous");
    item.isPlaying = true;
    item.isMuted = false;
    state.setNowPlaying(item);
    EXPECT_EQ(hero->playPauseButton()->symbol(), u"pause.fill");
    EXPECT_EQ(hero->muteButton()->toolTip(), u"Mute");
}

} // namespace
