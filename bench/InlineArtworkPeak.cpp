// The memory that choosing the now-playing item takes for a player whose
// artwork comes inline and is too large: 40 MB of picture as a base64
// data: address, as a player hands it over the bus. Run it under heaptrack
// (heaptrack bench/InlineArtworkPeak); the peak beyond the address itself,
// which the program prints, is what the choice costs.
//
// With "bus" (under dbus-run-session) the same player answers on the
// session bus from another process, and the media player adapter asks it:
// printed is the resident peak of asking and choosing beyond what the
// process held before, the bus's answer and its reading included.
#include "platform/linux/MprisMediaPlayers.h"
#include "services/NowPlayingDiscovery.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype pictureBytes = 40 * 1024 * 1024;
const QString playerName = QStringLiteral("org.mpris.MediaPlayer2.rhythmbox");

// The artwork address, made in place so that it is in memory once.
QString inlineAddress()
{
    const QString header = QStringLiteral("data:image/png;base64,");
    QString address(header.size() + pictureBytes / 3 * 4, u'A');
    std::copy(header.cbegin(), header.cend(), address.begin());
    return address;
}

// A player that plays a track with the inline artwork.
class InlineArtworkPlayer : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString interface = message.arguments().value(0).toString();
        QVariantMap properties;
        if (interface == u"org.mpris.MediaPlayer2") {
            properties.insert(QStringLiteral("Identity"), QStringLiteral("Rhythmbox"));
        } else {
            properties.insert(QStringLiteral("PlaybackStatus"), QStringLiteral("Playing"));
            properties.insert(QStringLiteral("Metadata"),
                              QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("A track")},
                                          {QStringLiteral("mpris:artUrl"), m_address}});
        }
        if (message.member() == u"Get")
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(properties.value(message.arguments().value(1).toString())))));
        else
            connection.send(message.createReply(QVariant(properties)));
        return true;
    }

private:
    QString m_address = inlineAddress();
};

double residentMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

int overTheBus(int argc, char **argv)
{
    const pid_t player = ::fork();
    if (player == 0) {
        QCoreApplication application(argc, argv);
        QDBusConnection bus = QDBusConnection::sessionBus();
        InlineArtworkPlayer object;
        bus.registerVirtualObject(QStringLiteral("/org/mpris/MediaPlayer2"), &object);
        bus.registerService(playerName);
        return application.exec();
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    QDBusConnection bus = QDBusConnection::sessionBus();
    while (!bus.interface()->isServiceRegistered(playerName))
        QThread::msleep(50);
    const double before = residentMegabytes("VmRSS:");
    MprisMediaPlayers players(bus);
    std::optional<QList<MediaPlayerState>> listed;
    QEventLoop loop;
    players.players([&](QList<MediaPlayerState> states) {
        listed = std::move(states);
        loop.quit();
    });
    if (!listed)
        loop.exec();
    const NowPlayingItem item = NowPlayingDiscovery::choose(*listed, false, folder.path());
    std::printf("%lld player(s), \"%s\", artwork %s; resident %.1f MB before asking, peak %.1f MB (%.1f MB more)\n",
                static_cast<long long>(listed->size()), qPrintable(item.title),
                item.artworkLocation ? "kept" : "refused", before, residentMegabytes("VmHWM:"),
                residentMegabytes("VmHWM:") - before);
    ::kill(player, SIGTERM);
    ::waitpid(player, nullptr, 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "bus") == 0)
        return overTheBus(argc, argv);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    MediaPlayerState player;
    player.busName = playerName;
    player.playbackStatus = QStringLiteral("Playing");
    player.metadata.insert(QStringLiteral("xesam:title"), QStringLiteral("A track"));
    player.metadata.insert(QStringLiteral("mpris:artUrl"), inlineAddress());
    const qsizetype addressBytes = player.metadata.value(QStringLiteral("mpris:artUrl")).toString().size() * 2;
    const NowPlayingItem item = NowPlayingDiscovery::choose({player}, false, folder.path());
    std::printf("artwork %s; the address takes %.1f MB as text\n", item.artworkLocation ? "kept" : "refused",
                double(addressBytes) / 1e6);
    return 0;
}
