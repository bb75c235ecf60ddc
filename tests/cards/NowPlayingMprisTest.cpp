// The Soundscapes card against a real media player interface: a fake MPRIS
// player on a private session bus, found by the real adapter. The card
// shows its title, artist and artwork, and the hero's play/pause reaches it.
#include "../platform/linux/BusServiceThread.h"
#include "kit/KitButton.h"
#include "cards/soundscapes/NowPlayingCard.h"
#include "cards/soundscapes/NowPlayingHero.h"
#include "platform/linux/MprisMediaPlayers.h"
#include "state/AppState.h"

#include "FakePlatform.h"
#include "WaitFor.h"

#include <QBuffer>
#include <QDBusAbstractAdaptor>
#include <QImage>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakeMprisRoot : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
public:
    explicit FakeMprisRoot(QObject *player) : QDBusAbstractAdaptor(player) {}
    QString identity() const { return QStringLiteral("Rhythmbox"); }
    QString desktopEntry() const { return QStringLiteral("rhythmbox"); }
};

// Plays a track with artwork and records the commands it receives.
class FakeMprisPlayer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
public:
    explicit FakeMprisPlayer(QString artwork) : m_artwork(std::move(artwork)) { new FakeMprisRoot(this); }

    QString playbackStatus() const
    {
        QMutexLocker lock(&m_mutex);
        return m_playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
    }
    QVariantMap metadata() const
    {
        return {{QStringLiteral("xesam:title"), QStringLiteral("Clair de Lune")},
                {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Claude Debussy")}},
                {QStringLiteral("mpris:artUrl"), m_artwork}};
    }
    int playPauses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_playPauses;
    }

public Q_SLOTS:
    void PlayPause()
    {
        QMutexLocker lock(&m_mutex);
        ++m_playPauses;
        m_playing = !m_playing;
    }
    void Next() {}
    void Previous() {}

private:
    QString m_artwork;
    mutable QMutex m_mutex;
    bool m_playing = true;
    int m_playPauses = 0;
};

TEST(NowPlayingMprisTest, TheCardShowsThePlayersTrackAndTheHeroReachesIt)
{
    QTemporaryDir folder;
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    const QString artworkPath = folder.path() + QStringLiteral("/cover.png");
    ASSERT_TRUE(picture.save(artworkPath));

    BusServiceThread services;
    FakeMprisPlayer *player = services.serve(
        services.connect({QStringLiteral("org.mpris.MediaPlayer2.rhythmbox")}), QStringLiteral("/org/mpris/MediaPlayer2"),
        std::make_unique<FakeMprisPlayer>(QUrl::fromLocalFile(artworkPath).toString()));

    FakePlatform platform;
    MprisMediaPlayers players(QDBusConnection::sessionBus());
    PlatformPorts ports = platform.ports();
    ports.mediaPlayers = &players;
    QTemporaryDir records;
    AppState state(ports, records.path());
    NowPlayingCard card(state);
    card.resize(300, 700);
    card.show();

    state.refreshNowPlaying();
    ASSERT_TRUE(waitFor([&] { return card.showsHero(); }));
    NowPlayingHero *hero = card.hero();
    EXPECT_TRUE(hero->isVisible());
    EXPECT_EQ(hero->item().title, u"Clair de Lune");
    EXPECT_EQ(hero->item().artist, u"Claude Debussy");
    EXPECT_TRUE(hero->item().isPlaying);
    EXPECT_EQ(hero->playPauseButton()->symbol(), u"pause.fill");
    ASSERT_TRUE(waitFor([&] { return !hero->artworkImage().isNull(); }));
    EXPECT_EQ(hero->artworkImage().pixelColor(5, 5), QColor(200, 30, 30));

    hero->playPauseButton()->click();
    ASSERT_TRUE(waitFor([&] { return player->playPauses() == 1; }));
    // The fresh item after the command shows the player paused.
    ASSERT_TRUE(waitFor([&] { return !hero->item().isPlaying; }));
    EXPECT_EQ(hero->playPauseButton()->symbol(), u"play.fill");
}

// Anyone on the session bus may take player names, as many as the bus lets
// them, and answer nothing: names that sort before the real player never
// keep it off the card.
TEST(NowPlayingMprisTest, SilentPlayerNamesBeforeTheRealPlayerNeverHideIt)
{
    BusServiceThread services;
    QStringList silentNames;
    for (int n = 0; n < 200; ++n)
        silentNames.append(QStringLiteral("org.mpris.MediaPlayer2.A%1").arg(n, 4, 10, QLatin1Char('0')));
    SilentBusObject *silent = services.serveSilently(services.connect(silentNames));
    FakeMprisPlayer *player = services.serve(services.connect({QStringLiteral("org.mpris.MediaPlayer2.rhythmbox")}),
                                             QStringLiteral("/org/mpris/MediaPlayer2"),
                                             std::make_unique<FakeMprisPlayer>(QString()));

    FakePlatform platform;
    // Deadlines this long hold on a busy machine; the silent names cost
    // one wait of the probe's deadline, not one each.
    MprisMediaPlayers players(QDBusConnection::sessionBus(), 3000, 3000);
    PlatformPorts ports = platform.ports();
    ports.mediaPlayers = &players;
    QTemporaryDir records;
    AppState state(ports, records.path());
    NowPlayingCard card(state);
    card.resize(300, 700);
    card.show();

    state.refreshNowPlaying();
    ASSERT_TRUE(waitFor([&] { return card.showsHero(); }, 20000));
    EXPECT_EQ(card.hero()->item().title, u"Clair de Lune");
    EXPECT_TRUE(card.hero()->item().isPlaying);
    EXPECT_GE(silent->calls.load(), 200);

    // The hero's command reaches the player, and the fresh looks after it
    // ask a few of the silent names again on the side, never them all.
    const int silentCalls = silent->calls.load();
    card.hero()->playPauseButton()->click();
    ASSERT_TRUE(waitFor([&] { return player->playPauses() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !card.hero()->item().isPlaying; }, 20000));
    EXPECT_LT(silent->calls.load() - silentCalls, 100);
}

} // namespace

#include "NowPlayingMprisTest.moc"
