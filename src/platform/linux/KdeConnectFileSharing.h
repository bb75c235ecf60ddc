#pragma once

#include "platform/FileSharing.h"

#include <QDBusConnection>
#include <QObject>

// Sends files with KDE Connect: the daemon (org.kde.kdeconnect on the
// session bus) lists the paired devices it can reach, and a device's share
// plugin receives each file's address. The daemon is never started by
// asking; when it does not run, or does not answer in time, there is no
// sharing service. Every call is asynchronous, and only the first devices of
// the daemon's list are asked for their names (see PeerAnswer).
class KdeConnectFileSharing final : public QObject, public FileSharing
{
    Q_OBJECT
public:
    // A daemon that does not answer within this time counts as absent.
    static constexpr int defaultCallTimeoutMs = 3000;

    explicit KdeConnectFileSharing(QDBusConnection bus = QDBusConnection::sessionBus(),
                                   int callTimeoutMs = defaultCallTimeoutMs, QObject *parent = nullptr);

    void devices(std::function<void(QList<SharingDevice>)> done) override;
    void shareFiles(const QString &deviceID, const QList<QUrl> &files, std::function<void(bool)> done) override;

    static inline const QString serviceName = QStringLiteral("org.kde.kdeconnect");

    // The daemon's identifiers are a few dozen characters long.
    static constexpr qsizetype maximumDeviceIDLength = 128;

    // Whether an identifier the daemon gave can name a device's object:
    // only the path's own characters, and not more of them than an
    // identifier has.
    static bool isPlainDeviceID(const QString &id);

private:
    void ask(const QString &path, const QString &interface, const QString &method, const QVariantList &arguments,
             std::function<void(const QDBusMessage &reply)> answered);

    QDBusConnection m_bus;
    int m_callTimeoutMs;
};
