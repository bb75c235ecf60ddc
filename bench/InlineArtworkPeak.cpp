// The memory that choosing the now-playing item takes for a player whose
// artwork comes inline and is too large: 40 MB of picture as a base64
// data: address, as a player hands it over the bus. Run it under heaptrack
// (heaptrack bench/InlineArtworkPeak); the peak beyond the address itself,
// which the program prints, is what the choice costs.
#include "services/NowPlayingDiscovery.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const qsizetype pictureBytes = 40 * 1024 * 1024;
    MediaPlayerState player;
    player.busName = QStringLiteral("org.mpris.MediaPlayer2.rhythmbox");
    player.playbackStatus = QStringLiteral("Playing");
    player.metadata.insert(QStringLiteral("xesam:title"), QStringLiteral("A track"));
    // Made in place, so the address is in memory once, as the bus hands it.
    const QString header = QStringLiteral("data:image/png;base64,");
    QString address(header.size() + pictureBytes / 3 * 4, u'A');
    std::copy(header.cbegin(), header.cend(), address.begin());
    player.metadata.insert(QStringLiteral("mpris:artUrl"), address);
    address.clear();
    const qsizetype addressBytes = player.metadata.value(QStringLiteral("mpris:artUrl")).toString().size() * 2;
    const NowPlayingItem item = NowPlayingDiscovery::choose({player}, false, folder.path());
    std::printf("artwork %s; the address takes %.1f MB as text\n", item.artworkLocation ? "kept" : "refused",
                double(addressBytes) / 1e6);
    return 0;
}
