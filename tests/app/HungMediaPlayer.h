#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include <atomic>

// A media player on the session bus that tells what it plays, so its
// controls show, yet never answers a command: previous, play/pause and next
// wait for it until they run out. Served with BusServiceThread::serve under
// the player's path, as a subtree.
class HungMediaPlayer : public QDBusVirtualObject
{
public:
    static QString path() { return QStringLiteral("/org/mpris/MediaPlayer2"); }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() == u"org.freedesktop.DBus.Properties" && message.member() == u"GetAll") {
            const bool player = message.arguments().value(0).toString() == u"org.mpris.MediaPlayer2.Player";
            const QVariantMap properties =
                player ? QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Playing")},
                                     {QStringLiteral("Metadata"),
                                      QVariantMap{{QStringLiteral("xesam:title"), QStringLiteral("A song that hangs")},
                                                  {QStringLiteral("xesam:artist"), QStringList{QStringLiteral("Nobody")}},
                                                  {QStringLiteral("mpris:length"), qlonglong(180'000'000)}}},
                                     {QStringLiteral("CanControl"), true},
                                     {QStringLiteral("CanPlay"), true},
                                     {QStringLiteral("CanPause"), true},
                                     {QStringLiteral("CanGoNext"), true},
                                     {QStringLiteral("CanGoPrevious"), true}}
                       : QVariantMap{{QStringLiteral("Identity"), QStringLiteral("Hung Player")}};
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        ++unanswered;
        return true;
    }

    std::atomic_int unanswered = 0;
};
