/*
 * Checks how alerts are scheduled, replaced, cancelled and sent, and how alert sounds are
 * generated, stored and played. Scheduling has two halves: the service asks the notification
 * center for its pending requests, and the changes follow once the fake releases that held answer.
 * Several tests put something between the halves, such as a newer request or a preference switched
 * off. Sounds start as computed samples, become WAV files in a temporary folder, and are then held
 * by the service for a time measured on the fake clock.
 */
#include "FakeAlertSoundPlayer.h"
#include "FakeClock.h"
#include "FakeNotificationCenter.h"
#include "MemoryPreferences.h"
#include "services/AlertSoundSynthesizer.h"
#include "services/NotificationService.h"
#include "PlainText.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>
#include <QtEndian>

#include <cmath>
#include <sys/stat.h>

#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace {

class NotificationServiceTest : public testing::Test
{
protected:
    // Built on first use, so a test can set preferences or pending requests before the service
    // exists. Later calls return the same object, which keeps its state across the steps of a
    // test.
    NotificationService &service()
    {
        if (!m_service)
            m_service = std::make_unique<NotificationService>(preferences, clock, center, player, folder.path());
        return *m_service;
    }

    PrayerTime prayer(PrayerName name, double secondsAhead)
    {
        // Goes through milliseconds so that fractions count: 1.5 becomes 1500 ms, which the
        // one-second limit needs to be tested closely.
        return PrayerTime{name, clock.now().addMSecs(qint64(secondsAhead * 1000)), true};
    }
    CalendarEvent meeting(const QString &id, double minutesAhead)
    {
        // Whole seconds are enough here: 12 minutes ahead becomes 720 s. The meeting lasts 1800 s,
        // half an hour.
        CalendarEvent event;
        event.id = id;
        event.title = QStringLiteral("Planning");
        event.startDate = clock.now().addSecs(qint64(minutesAhead * 60));
        event.endDate = event.startDate.addSecs(1800);
        return event;
    }

    MemoryPreferences preferences;
    FakeClock clock;
    FakeNotificationCenter center;
    FakeAlertSoundPlayer player;
    QTemporaryDir folder;
    // Declared last so that it is destroyed first, while the fakes passed to its constructor and
    // the temporary folder still exist.
    std::unique_ptr<NotificationService> m_service;
};

TEST_F(NotificationServiceTest, OnlyFireDatesMoreThanOneSecondAheadAreScheduled)
{
    // Exactly one second ahead is too close and 30 seconds ago is past, so of the three just the
    // one at 1.5 seconds is scheduled.
    service().schedulePrayerAlerts({prayer(PrayerName::fajr, 1.0), prayer(PrayerName::dhuhr, -30),
                                    prayer(PrayerName::asr, 1.5)});
    // Nothing is added until the fake answers the question about pending requests, so the checks
    // have to come after this.
    center.answerAll();
    ASSERT_EQ(center.added.size(), 1);
    const NotificationRequest &asr = center.added[0];
    EXPECT_EQ(asr.identifier, u"prayer-asr"_qs);
    EXPECT_EQ(asr.delay, 1.5);
    EXPECT_EQ(asr.title, u"Asr"_qs);
    EXPECT_EQ(plain(asr.body), u"It is time for Asr."_qs);
    EXPECT_TRUE(asr.playsSound);
}

TEST_F(NotificationServiceTest, MeetingsFireTheirLeadTimeBeforeTheStart)
{
    // Both meetings start in 12 minutes. The standup uses the default lead of 10, so it fires in 2
    // minutes, 120 s. The review has its own lead of 15, which puts its alert 3 minutes in the
    // past, so it is left out. The lead time used is part of the identifier.
    service().scheduleMeetingAlerts({meeting(u"standup"_qs, 12), meeting(u"review"_qs, 12)},
                                    {{u"review"_qs, 15}}, 10);
    center.answerAll();
    ASSERT_EQ(center.added.size(), 1);
    EXPECT_EQ(center.added[0].identifier, u"meeting-standup-10"_qs);
    EXPECT_EQ(center.added[0].delay, 120.0);
    EXPECT_EQ(center.added[0].title, u"Upcoming meeting"_qs);
    EXPECT_EQ(plain(center.added[0].body), u"Planning starts in 10 minutes."_qs);
}

TEST_F(NotificationServiceTest, ReplacingPrayersKeepsSnoozesAndCancellingThePrefixRemovesThem)
{
    // A single alert is a snooze: its identifier ends in the fire time in epoch seconds, so the
    // expected name has to be worked out from the same clock.
    service().schedulePrayerAlert(prayer(PrayerName::maghrib, 300), u"Maghrib"_qs, u"Prayer reminder."_qs);
    const QString snooze = u"prayer-snooze-maghrib-"_qs + QString::number(clock.now().addSecs(300).toSecsSinceEpoch());
    service().schedulePrayerAlerts({prayer(PrayerName::isha, 600)});
    center.answerAll();
    EXPECT_EQ(center.pendingIdentifiers(), QStringList({u"prayer-isha"_qs, snooze}));

    // An empty list removes every prayer time but still keeps the snooze.
    service().schedulePrayerAlerts({});
    center.answerAll();
    EXPECT_EQ(center.pendingIdentifiers(), QStringList({snooze}));

    // The bare prefix also matches identifiers that begin with prayer-snooze-, so cancelling
    // reaches the snoozes that replacing leaves alone.
    service().cancelPendingNotifications({u"prayer-"_qs});
    center.answerAll();
    EXPECT_TRUE(center.pendingIdentifiers().isEmpty());
}

TEST_F(NotificationServiceTest, OnlyTheLatestRequestOfAPrefixActs)
{
    // One scenario: issue makes two requests while no answer has come back, then the answers are
    // released in the given order and the identifiers still pending are compared.
    struct Step
    {
        const char *name;
        std::function<void(NotificationService &)> issue;
        // Order in which the held answers are released.
        QList<int> answerOrder;
        QStringList pendingAfter;
    };
    const QList<Step> steps = {
        {"two replaces: only the second acts, whatever order the answers come in",
         [&](NotificationService &s) {
             // Meeting a is not added even when its answer comes last. The old meeting is replaced
             // by b, and the prayer requests are untouched because the prefix differs.
             s.scheduleMeetingAlerts({meeting(u"a"_qs, 30)}, {}, 10);
             s.scheduleMeetingAlerts({meeting(u"b"_qs, 30)}, {}, 10);
         },
         {1, 0},
         {u"meeting-b-10"_qs, u"prayer-fajr"_qs, u"prayer-snooze-isha-1"_qs}},
        {"replace then cancel: nothing is added and every prayer request goes",
         [&](NotificationService &s) {
             // The cancel overrides the replace that is still waiting, so dhuhr is not added, and
             // it removes the snooze along with fajr.
             s.schedulePrayerAlerts({prayer(PrayerName::dhuhr, 600)});
             s.cancelPendingNotifications({u"prayer-"_qs});
         },
         {0, 0},
         {u"meeting-old-10"_qs}},
        {"cancel of two prefixes, then a replace of one: the other is still cancelled",
         [&](NotificationService &s) {
             // The newer replace takes over meeting- but must not void the whole cancel: prayer-
             // has no newer request, so its part still counts.
             s.cancelPendingNotifications({u"prayer-"_qs, u"meeting-"_qs});
             s.scheduleMeetingAlerts({meeting(u"c"_qs, 30)}, {}, 10);
         },
         {0, 0},
         {u"meeting-c-10"_qs}},
    };
    for (const Step &step : steps) {
        FakeNotificationCenter fresh;
        // A separate service and center for each scenario, so that no request carries over. The
        // clock is shared because the scenarios compute their start times from it.
        NotificationService s(preferences, clock, fresh, player, folder.path());
        for (const QString &identifier : {u"prayer-fajr"_qs, u"prayer-snooze-isha-1"_qs, u"meeting-old-10"_qs})
            fresh.pending[identifier] = NotificationRequest{identifier, {}, {}, true, 60.0};
        step.issue(s);
        // The index counts among the answers still held. So {0, 0} releases them in the order they
        // were asked for, and {1, 0} releases the second one first.
        for (int index : step.answerOrder)
            fresh.answer(index);
        EXPECT_EQ(fresh.pendingIdentifiers(), step.pendingAfter) << step.name;
    }
}

TEST_F(NotificationServiceTest, AReplaceWhoseCategoryIsSwitchedOffMeanwhileDoesNothing)
{
    center.pending[u"meeting-old-10"_qs] = NotificationRequest{u"meeting-old-10"_qs, {}, {}, true, 60.0};
    service().scheduleMeetingAlerts({meeting(u"new"_qs, 30)}, {}, 10);
    // Falls between the question and its answer, so the switch has to be read again when the
    // answer arrives. The old request stays because the replace stops before removing anything.
    preferences.setValue(u"calendarAlertsEnabled"_qs, false);
    center.answerAll();
    EXPECT_EQ(center.pendingIdentifiers(), QStringList({u"meeting-old-10"_qs}));
    EXPECT_TRUE(center.removals.isEmpty());

    // Switched off before: not even the pending list is asked for.
    service().scheduleMeetingAlerts({meeting(u"new"_qs, 30)}, {}, 10);
    EXPECT_TRUE(center.heldAnswers.isEmpty());
}

TEST_F(NotificationServiceTest, SendFollowsTheCategorysSwitchAndSound)
{
    preferences.setValue(u"focusAlertSound"_qs, u"off"_qs);
    preferences.setValue(u"calendarAlertSound"_qs, u"off"_qs);
    preferences.setValue(u"prayerAlertsEnabled"_qs, false);

    std::optional<bool> answer;
    // A category switched off answers false straight away and hands nothing to the center.
    service().send(u"Fajr"_qs, u"Now"_qs, AlertCategory::prayer, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(center.added.isEmpty());

    // Focus alerts are still on, so the message goes out, but silently because their sound is off.
    // It has no delay and carries a fresh UUID as its identifier, so it cannot replace an earlier
    // message.
    service().send(u"Focus finished"_qs, u"Break"_qs, AlertCategory::focus, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, true);
    ASSERT_EQ(center.delivered.size(), 1);
    EXPECT_FALSE(center.delivered[0].playsSound);
    EXPECT_FALSE(center.delivered[0].delay.has_value());
    EXPECT_EQ(QUuid::fromString(center.delivered[0].identifier).isNull(), false);

    // Without a category: the default sound, even with every sound off.
    service().send(u"Message"_qs, u"Body"_qs);
    ASSERT_EQ(center.delivered.size(), 2);
    EXPECT_TRUE(center.delivered[1].playsSound);

    // A chosen alert sound still gives notifications the default sound.
    preferences.setValue(u"focusAlertSound"_qs, u"chime"_qs);
    service().send(u"Focus"_qs, u"Body"_qs, AlertCategory::focus);
    EXPECT_TRUE(center.delivered[2].playsSound);

    // The answer was last set to true, so reading false below proves that the callback ran and
    // passed on the refusal.
    center.acceptsRequests = false;
    service().send(u"Rejected"_qs, u"Body"_qs, std::nullopt, [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, false);
}

// MARK: Generated alert sounds

quint32 u32(const QByteArray &bytes, int offset)
{
    // WAV numbers are little-endian, so they are converted explicitly and the test does not depend
    // on the machine's byte order. The caller must make sure that four bytes exist at the offset.
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
quint16 u16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
qint16 sample(const QByteArray &bytes, int index)
{
    // Samples follow the 44-byte header at two bytes each, so sample 3 starts at byte 50.
    return qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * index);
}

TEST(AlertSoundSynthesizerTest, WavHeadersAndLengths)
{
    // The file size follows from the length: 44 header bytes plus 88200 bytes per second. So
    // 119114 is 1.35 s, 158804 is 1.8 s, 194084 is 2.2 s and 264644 is 3 s. Changing a sound's
    // length means changing its size here.
    struct Case
    {
        QString name;
        int fileSize;
        double volume;
    } cases[] = {
        {u"calendar"_qs, 119114, 0.52}, {u"chime"_qs, 119114, 0.62}, {u"digital"_qs, 119114, 0.62},
        {u"soft"_qs, 158804, 0.62},     {u"birds"_qs, 194084, 0.54}, {u"ocean"_qs, 264644, 0.62},
        {u"bell"_qs, 264644, 0.62},
    };
    for (const Case &c : cases) {
        const QByteArray wav = AlertSoundSynthesizer::wavData(c.name);
        const std::string name = c.name.toStdString();
        // Has to stop the test on a mismatch, because the reads below use fixed offsets and a
        // sample count taken from the expected size.
        ASSERT_EQ(wav.size(), c.fileSize) << name;
        EXPECT_EQ(wav.left(4), "RIFF") << name;
        // A RIFF size leaves out the first 8 bytes of the file, and the data size further down
        // leaves out the whole 44-byte header.
        EXPECT_EQ(u32(wav, 4), quint32(c.fileSize - 8)) << name;
        EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ") << name;
        EXPECT_EQ(u32(wav, 16), 16u) << name;
        EXPECT_EQ(u16(wav, 20), 1u) << name;
        EXPECT_EQ(u16(wav, 22), 1u) << name;
        EXPECT_EQ(u32(wav, 24), 44100u) << name;
        // Bytes per second: 44100 samples of one channel at 2 bytes each. It has to agree with the
        // rate, channel and block size fields around it.
        EXPECT_EQ(u32(wav, 28), 88200u) << name;
        EXPECT_EQ(u16(wav, 32), 2u) << name;
        EXPECT_EQ(u16(wav, 34), 16u) << name;
        EXPECT_EQ(wav.mid(36, 4), "data") << name;
        EXPECT_EQ(u32(wav, 40), quint32(c.fileSize - 44)) << name;
        EXPECT_EQ(sample(wav, 0), 0) << name;
        EXPECT_EQ(AlertSoundSynthesizer::volume(c.name), c.volume) << name;
        bool anyLoud = false;
        for (int i = 0; i < (c.fileSize - 44) / 2; ++i) {
            // Samples are scaled by 32767 in both directions, so the lowest 16-bit value must not
            // occur. The loudness check beside it catches a sound that has the right size but is
            // silent.
            ASSERT_NE(sample(wav, i), -32768) << name;
            anyLoud = anyLoud || std::abs(sample(wav, i)) > 1000;
        }
        EXPECT_TRUE(anyLoud) << name;
    }
    const QByteArray calendar = AlertSoundSynthesizer::wavData(u"calendar"_qs);
    EXPECT_EQ(u32(calendar, 40), 119070u);
    EXPECT_EQ(u32(calendar, 4), 119106u);
}

TEST(AlertSoundSynthesizerTest, SampleFormulas)
{
    EXPECT_EQ(AlertSoundSynthesizer::digitalSample(0.15), 0.0);
    EXPECT_EQ(AlertSoundSynthesizer::birdSample(0.0), 0.0);
    // Within the first beep, past its attack and before its release: full level.
    EXPECT_NEAR(std::abs(AlertSoundSynthesizer::digitalSample(0.05)), 0.22, 1e-12);
    // The second chime strike starts at full level at its onset.
    const double before = AlertSoundSynthesizer::rawValue(u"chime"_qs, 0.18, 0);
    // One strike worked out by hand: a 523.25 Hz tone plus a partial at 2.02 times that pitch and
    // a fifth of its level, damped by exp(-0.774), about 0.46, after 0.18 s.
    EXPECT_NEAR(before, 0.28 * (std::sin(2 * M_PI * 523.25 * 0.18) + 0.2 * std::sin(2 * M_PI * 2.02 * 523.25 * 0.18))
                            * std::exp(-4.3 * 0.18),
                1e-12);
    // Input is clamped to -1..1, scaled by 32767 and cut towards zero. So -3.0 gives -32767, and
    // 0.5 gives 16383 from 16383.5.
    EXPECT_EQ(AlertSoundSynthesizer::toSample(1.0), 32767);
    EXPECT_EQ(AlertSoundSynthesizer::toSample(-3.0), -32767);
    EXPECT_EQ(AlertSoundSynthesizer::toSample(-0.00001), 0);
    EXPECT_EQ(AlertSoundSynthesizer::toSample(0.5), 16383);
}

TEST_F(NotificationServiceTest, SoundsAreWrittenOnceAndPlayedFromThePrivateFolder)
{
    // The files are written in the background, so the folder may be listed only after the future
    // has finished.
    service().prepareAlertSounds().waitForFinished();
    const QStringList written = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written, QStringList({u"Amvo-birds-alert.wav"_qs, u"Amvo-calendar-alert.wav"_qs, u"Amvo-chime-alert.wav"_qs,
                                    u"Amvo-digital-alert.wav"_qs, u"Amvo-ocean-alert.wav"_qs, u"Amvo-soft-alert.wav"_qs}));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path() + u"/Amvo-calendar-alert.wav").constData(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and gives others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A name no category offers is made on demand, as the ocean sound.
    service().playGeneratedSound(u"bell"_qs);
    ASSERT_EQ(player.played.size(), 1);
    EXPECT_EQ(player.played[0].path, folder.path() + u"/Amvo-bell-alert.wav");
    EXPECT_EQ(player.played[0].volume, 0.62);
    EXPECT_EQ(QFileInfo(player.played[0].path).size(), 264644);

    // A file already there is played as it is.
    QFile chime(folder.path() + u"/Amvo-chime-alert.wav");
    chime.open(QIODevice::WriteOnly);
    chime.write("not what we would write");
    // Closing flushes the text to disk before the service looks for the file.
    chime.close();
    service().playGeneratedSound(u"chime"_qs);
    QFile reread(folder.path() + u"/Amvo-chime-alert.wav");
    reread.open(QIODevice::ReadOnly);
    EXPECT_EQ(reread.readAll(), "not what we would write");
}

TEST_F(NotificationServiceTest, PlayingSoundsAreHeldUntilTheyHaveFinished)
{
    // Each sound is held for its length plus 0.4 s: 1350 ms and 400 ms make 1750 ms, so 1749 ms is
    // still too early. Playing the same sound twice holds two entries.
    player.duration = 1.35;
    service().playGeneratedSound(u"calendar"_qs);
    service().playGeneratedSound(u"calendar"_qs);
    EXPECT_EQ(service().retainedSoundCount(), 2);
    clock.advance(1749ms);
    EXPECT_EQ(service().retainedSoundCount(), 2);
    clock.advance(1ms);
    EXPECT_EQ(service().retainedSoundCount(), 0);

    // A sound whose length cannot be told is held for four seconds.
    player.duration = 0;
    service().playGeneratedSound(u"soft"_qs);
    clock.advance(3999ms);
    EXPECT_EQ(service().retainedSoundCount(), 1);
    clock.advance(1ms);
    EXPECT_EQ(service().retainedSoundCount(), 0);

    // The length is told once the sound has started, which may be later
    // (its file is read elsewhere): held until then, and then for as long.
    player.duration = 3.0;
    // The sound now starts when the test says so. Ten seconds pass without a release, because the
    // countdown needs the length and that is known from the start onwards.
    player.startsAtOnce = false;
    service().playGeneratedSound(u"ocean"_qs);
    clock.advance(10s);
    EXPECT_EQ(service().retainedSoundCount(), 1);
    // The player keeps a weak pointer, so locking it works because the service still holds the
    // sound. From here the time is 3.0 s plus 0.4 s, 3400 ms.
    player.lastSound.lock()->start();
    clock.advance(3399ms);
    EXPECT_EQ(service().retainedSoundCount(), 1);
    clock.advance(1ms);
    EXPECT_EQ(service().retainedSoundCount(), 0);

    // One that cannot be loaded is silence, and nothing is held.
    player.loads = false;
    // The file exists but the player refuses it. This differs from a file that cannot be written,
    // which gives the beep in the next test.
    service().playGeneratedSound(u"soft"_qs);
    EXPECT_EQ(service().retainedSoundCount(), 0);
    EXPECT_EQ(player.beeps, 0);
}

TEST_F(NotificationServiceTest, AFileThatCannotBeWrittenGivesTheBeep)
{
    // The parent folders do not exist and are not created, so writing the sound fails and nothing
    // reaches the player.
    NotificationService unwritable(preferences, clock, center, player, folder.path() + u"/no/such/folder");
    unwritable.playGeneratedSound(u"calendar"_qs);
    EXPECT_EQ(player.beeps, 1);
    EXPECT_TRUE(player.played.isEmpty());
}

} // namespace
