#include "FakeLoopPlayerFactory.h"
#include "services/SoundscapeAudioManager.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QPromise>

#include <cmath>

namespace {

struct SoundscapeAudioManagerTest : testing::Test
{
    SoundscapeAudioManager manager{&factory, [this](const QString &filename) {
                                       return QtFuture::makeReadyFuture(
                                           missing.contains(filename) ? std::optional<QString>()
                                                                      : std::optional<QString>(u"/sounds/" + filename));
                                   }};

    SoundscapeTrack track(const QString &id) const
    {
        for (const SoundscapeTrack &candidate : manager.tracks()) {
            if (candidate.id == id)
                return candidate;
        }
        ADD_FAILURE() << "no track " << id.toStdString();
        return {};
    }
    SoundscapeMix mix(const QString &id) const
    {
        for (const SoundscapeMix &candidate : manager.mixes()) {
            if (candidate.id == id)
                return candidate;
        }
        ADD_FAILURE() << "no mix " << id.toStdString();
        return {};
    }
    std::shared_ptr<FakeLoopPlayerFactory::State> playerOf(const QString &id) const
    {
        return factory.player(u"/sounds/" + track(id).filename);
    }

    FakeLoopPlayerFactory factory;
    QSet<QString> missing;
};

} // namespace

TEST_F(SoundscapeAudioManagerTest, AFreshManagerPlaysNothingAtTheDefaultVolumes)
{
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_FALSE(manager.currentTrack());
    EXPECT_TRUE(manager.activeTrackIDs().isEmpty());
    const std::pair<const char16_t *, double> volumes[] = {
        {u"ocean", 0.72}, {u"forest", 0.66}, {u"rain", 0.58}, {u"stream", 0.62}};
    ASSERT_EQ(manager.tracks().size(), 4);
    for (const auto &[id, volume] : volumes)
        EXPECT_EQ(manager.volume(track(QString::fromUtf16(id))), volume);
    EXPECT_EQ(manager.volume(SoundscapeTrack{u"unknown"_qs, {}, {}, {}}), 0.68);
    EXPECT_EQ(manager.mixes().size(), 3);
    EXPECT_EQ(mix(u"focus"_qs).items,
              (QList<SoundscapeMix::Item>{{u"rain"_qs, 0.52}, {u"stream"_qs, 0.44}}));
}

TEST_F(SoundscapeAudioManagerTest, ToggleStartsALoopAtItsVolumeAndStopsIt)
{
    manager.toggle(track(u"rain"_qs));
    const auto rain = playerOf(u"rain"_qs);
    ASSERT_TRUE(rain);
    EXPECT_TRUE(rain->isPlaying);
    EXPECT_EQ(rain->volume, 0.58);
    EXPECT_TRUE(manager.isPlaying());
    EXPECT_EQ(manager.currentTrack(), track(u"rain"_qs));

    manager.toggle(track(u"rain"_qs));
    EXPECT_FALSE(rain->exists);
    EXPECT_TRUE(manager.activeTrackIDs().isEmpty());
    EXPECT_FALSE(manager.currentTrack());
    EXPECT_FALSE(manager.isPlaying());
}

TEST_F(SoundscapeAudioManagerTest, AMixReplacesWhatPlaysAndTheVolumesOfItsTracks)
{
    manager.play(track(u"rain"_qs));
    const auto rain = playerOf(u"rain"_qs);

    manager.applyMix(mix(u"calm"_qs));

    EXPECT_FALSE(rain->exists);
    EXPECT_EQ(manager.activeTrackIDs(), (QSet<QString>{u"ocean"_qs, u"forest"_qs}));
    EXPECT_EQ(playerOf(u"ocean"_qs)->volume, 0.58);
    EXPECT_EQ(playerOf(u"forest"_qs)->volume, 0.38);
    EXPECT_EQ(manager.currentTrack(), track(u"forest"_qs));
    EXPECT_EQ(manager.volume(track(u"ocean"_qs)), 0.58);

    // Mix items naming no track are skipped.
    manager.applyMix(SoundscapeMix{u"x"_qs, {}, {}, {{u"thunder"_qs, 0.5}, {u"stream"_qs, 0.3}}});
    EXPECT_EQ(manager.activeTrackIDs(), QSet<QString>{u"stream"_qs});
}

TEST_F(SoundscapeAudioManagerTest, VolumesAreClampedAndReachAPlayingLoopAtOnce)
{
    manager.play(track(u"ocean"_qs));
    const std::pair<double, double> cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {std::nan(""), 0.0}, {0.3, 0.3}};
    for (const auto &[given, stored] : cases) {
        manager.setVolume(given, track(u"ocean"_qs));
        EXPECT_EQ(manager.volumeByTrackID().value(u"ocean"_qs), stored);
        EXPECT_EQ(playerOf(u"ocean"_qs)->volume, stored);
    }
}

TEST_F(SoundscapeAudioManagerTest, PauseAndResumeKeepThePlayersAndTheirPlace)
{
    manager.play(track(u"ocean"_qs));
    manager.play(track(u"stream"_qs));
    const auto ocean = playerOf(u"ocean"_qs);
    const auto stream = playerOf(u"stream"_qs);

    manager.pause();
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_EQ(manager.activeTrackIDs().size(), 2);
    EXPECT_EQ(ocean->pauses, 1);

    manager.resume();
    EXPECT_TRUE(manager.isPlaying());
    EXPECT_TRUE(ocean->exists && ocean->isPlaying);
    EXPECT_TRUE(stream->exists && stream->isPlaying);
    EXPECT_EQ(factory.created.size(), 2); // the same players continue

    // Resume with no player left plays the current track again.
    manager.stop();
    manager.resume();
    EXPECT_FALSE(manager.isPlaying());
}

TEST_F(SoundscapeAudioManagerTest, StoppingTheCurrentTrackFallsBackToTheLatestRemainingLoop)
{
    manager.play(track(u"stream"_qs));
    manager.play(track(u"ocean"_qs));
    manager.play(track(u"rain"_qs));
    manager.stop(track(u"rain"_qs));
    EXPECT_EQ(manager.currentTrack(), track(u"stream"_qs)); // latest in display order, not in time
    EXPECT_TRUE(manager.isPlaying());
}

TEST_F(SoundscapeAudioManagerTest, FailuresLeaveTheTrackInactiveWithAnError)
{
    manager.play(track(u"ocean"_qs));
    missing.insert(track(u"rain"_qs).filename);
    manager.play(track(u"rain"_qs));
    EXPECT_EQ(manager.errorMessage(), u"Sound file missing.");
    EXPECT_EQ(manager.activeTrackIDs(), QSet<QString>{u"ocean"_qs});
    EXPECT_EQ(manager.currentTrack(), track(u"rain"_qs)); // kept while another loop plays
    EXPECT_TRUE(manager.isPlaying());

    factory.refused.insert(u"/sounds/" + track(u"forest"_qs).filename);
    manager.toggle(track(u"forest"_qs));
    EXPECT_EQ(manager.errorMessage(), u"Amvo could not play this sound.");

    // A decoder failure after playback began ends that loop the same way.
    manager.play(track(u"stream"_qs));
    EXPECT_FALSE(manager.errorMessage());
    playerOf(u"stream"_qs)->fail();
    EXPECT_EQ(manager.errorMessage(), u"Amvo could not play this sound.");
    EXPECT_FALSE(manager.activeTrackIDs().contains(u"stream"_qs));
    EXPECT_FALSE(playerOf(u"stream"_qs)->exists);

    manager.stop();
    EXPECT_FALSE(manager.errorMessage());
    EXPECT_FALSE(manager.currentTrack());

    // Alone, a failed track leaves nothing current.
    manager.play(track(u"rain"_qs));
    EXPECT_FALSE(manager.currentTrack());
    EXPECT_FALSE(manager.isPlaying());
}

// A player may take seconds to say it is heard, and may then refuse (as
// every player does on a machine without a sound device): until it says
// so, its loop is starting, and nothing claims that it plays.
TEST_F(SoundscapeAudioManagerTest, ALoopPlaysOnlyOnceItsPlayerSaysItIsHeard)
{
    using State = SoundscapeAudioManager::SoundState;
    factory.reportsAtOnce = false;
    const SoundscapeTrack rain = track(u"rain"_qs);
    const SoundscapeTrack stream = track(u"stream"_qs);
    manager.applyMix(mix(u"focus"_qs));
    EXPECT_EQ(manager.soundState(rain), State::starting);
    EXPECT_EQ(manager.soundState(stream), State::starting);
    EXPECT_TRUE(manager.isStarting());
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_EQ(manager.playingCount(), 0);

    int changes = 0;
    QObject::connect(&manager, &SoundscapeAudioManager::changed, [&changes] { ++changes; });
    playerOf(u"rain"_qs)->heard();
    EXPECT_GE(changes, 1);
    EXPECT_EQ(manager.soundState(rain), State::playing);
    EXPECT_EQ(manager.soundState(stream), State::starting);
    EXPECT_TRUE(manager.isPlaying());
    EXPECT_EQ(manager.playingCount(), 1);

    // Refused while starting: gone, said, and the other loop plays on.
    playerOf(u"stream"_qs)->fail();
    EXPECT_EQ(manager.soundState(stream), State::off);
    EXPECT_FALSE(manager.isStarting());
    EXPECT_EQ(manager.errorMessage(), u"Amvo could not play this sound.");
    EXPECT_TRUE(manager.isPlaying());

    // Paused, a loop is paused, not starting; resumed, it starts again
    // until its player answers.
    manager.pause();
    EXPECT_EQ(manager.soundState(rain), State::paused);
    EXPECT_FALSE(manager.isStarting());
    manager.resume();
    EXPECT_EQ(manager.soundState(rain), State::starting);
    EXPECT_FALSE(manager.isPlaying());
    playerOf(u"rain"_qs)->heard();
    EXPECT_EQ(manager.soundState(rain), State::playing);

    // A loop added to a paused mix brings the mix back with it.
    manager.pause();
    manager.play(track(u"ocean"_qs));
    EXPECT_EQ(playerOf(u"rain"_qs)->plays, 3);
    EXPECT_EQ(manager.soundState(track(u"ocean"_qs)), State::starting);
}

// A mix starts several loops; one that cannot play is said even when the
// others start after it, and it is not counted among those playing.
TEST_F(SoundscapeAudioManagerTest, ASoundOfAMixThatFailsStaysSaidAndUncounted)
{
    const SoundscapeMix focus = mix(u"focus"_qs);
    ASSERT_EQ(focus.items.size(), 2);
    const QString first = focus.items[0].trackID;
    const QString second = focus.items[1].trackID;

    missing.insert(track(first).filename);
    manager.applyMix(focus);
    EXPECT_EQ(manager.errorMessage(), u"Sound file missing.");
    EXPECT_EQ(manager.activeTrackIDs(), QSet<QString>{second});
    EXPECT_TRUE(manager.isPlaying());

    // Every player of the mix refusing once playing (no sound device):
    // nothing is active or playing, and the error stays.
    missing.clear();
    manager.applyMix(focus);
    EXPECT_FALSE(manager.errorMessage());
    playerOf(first)->fail();
    playerOf(second)->fail();
    EXPECT_EQ(manager.errorMessage(), u"Amvo could not play this sound.");
    EXPECT_TRUE(manager.activeTrackIDs().isEmpty());
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_FALSE(manager.currentTrack());
}

TEST(SoundscapeAudioManagerWithoutPlayers, EveryLoopFailsToPlay)
{
    SoundscapeAudioManager manager(nullptr,
                                   [](const QString &name) { return QtFuture::makeReadyFuture(std::optional(name)); });
    manager.play(manager.tracks().first());
    EXPECT_EQ(manager.errorMessage(), u"Amvo could not play this sound.");
    EXPECT_TRUE(manager.activeTrackIDs().isEmpty());
}

// Finding a loop's file may mean making it (seconds of synthesis), so it
// happens away from the main thread: the loop counts as playing at once,
// its player comes when the file is there, and an answer for a loop
// stopped meanwhile is dropped.
TEST(SoundscapeAudioManagerLocating, ALoopPlaysWhenItsFileIsFoundAndAStoppedOnesAnswerIsDropped)
{
    FakeLoopPlayerFactory factory;
    QList<std::pair<QString, std::shared_ptr<QPromise<std::optional<QString>>>>> asked;
    SoundscapeAudioManager manager(&factory, [&asked](const QString &filename) {
        auto promise = std::make_shared<QPromise<std::optional<QString>>>();
        promise->start();
        asked.append({filename, promise});
        return promise->future();
    });
    const auto answer = [&asked](qsizetype index, std::optional<QString> file) {
        asked[index].second->addResult(std::move(file));
        asked[index].second->finish();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    const SoundscapeTrack ocean = manager.tracks().at(0);
    const SoundscapeTrack forest = manager.tracks().at(1);

    manager.play(ocean);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(manager.isPlaying());
    EXPECT_EQ(manager.soundState(ocean), SoundscapeAudioManager::SoundState::starting);
    EXPECT_TRUE(manager.activeTrackIDs().contains(ocean.id));
    EXPECT_TRUE(factory.created.isEmpty());
    // Played again while its file is still being found: asked once.
    manager.play(ocean);
    EXPECT_EQ(asked.size(), 1);
    answer(0, u"/sounds/ocean.wav"_qs);
    ASSERT_EQ(factory.created, QStringList{u"/sounds/ocean.wav"_qs});
    EXPECT_TRUE(factory.player(u"/sounds/ocean.wav"_qs)->isPlaying);
    EXPECT_TRUE(manager.isPlaying());

    // Stopped before its file is found, then played again: only the
    // second answer makes a player.
    manager.play(forest);
    manager.stop(forest);
    EXPECT_FALSE(manager.activeTrackIDs().contains(forest.id));
    manager.play(forest);
    ASSERT_EQ(asked.size(), 3);
    answer(1, u"/sounds/stale.wav"_qs);
    EXPECT_EQ(factory.created.size(), 1);
    // Paused meanwhile: the player is made, silent until resumed.
    manager.pause();
    answer(2, u"/sounds/forest.wav"_qs);
    ASSERT_EQ(factory.created.size(), 2);
    EXPECT_FALSE(factory.player(u"/sounds/forest.wav"_qs)->isPlaying);
    manager.resume();
    EXPECT_TRUE(factory.player(u"/sounds/forest.wav"_qs)->isPlaying);

    // A file that cannot be found fails the loop.
    manager.stop();
    manager.play(ocean);
    answer(3, std::nullopt);
    EXPECT_EQ(manager.errorMessage(), u"Sound file missing.");
    EXPECT_FALSE(manager.isPlaying());
}
