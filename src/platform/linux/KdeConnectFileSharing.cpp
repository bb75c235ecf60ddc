#include "KdeConnectFileSharing.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QRegularExpression>

namespace {

const QString daemonPath = QStringLiteral("/modules/kdeconnect");
const QString devicesPrefix = QStringLiteral("/modules/kdeconnect/devices/");
// A daemon that does not answer within this time counts as absent.
constexpr int callTimeoutMs = 3000;

QDBusMessage daemonCall(const QString &path, const QString &interface, const QString &method,
                        const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(KdeConnectFileSharing::serviceName, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    return message;
}

// The identifier becomes part of an object path; anything else than the
// path's own characters is not a device of ours.
bool isPlainDeviceID(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return plain.match(id).hasMatch();
}

} // namespace

KdeConnectFileSharing::KdeConnectFileSharing(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

void KdeConnectFileSharing::shareFiles(const QList<QUrl> &files,
                                       std::function<void(std::optional<QString>)> done)
{
    if (!m_bus.isConnected() || files.isEmpty()) {
        done(std::nullopt);
        return;
    }
    // Reachable and paired devices only.
    const QDBusMessage devices = daemonCall(daemonPath, QStringLiteral("org.kde.kdeconnect.daemon"),
                                            QStringLiteral("devices"), {true, true});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(devices, callTimeoutMs), this);
    QPointer<KdeConnectFileSharing> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [self, files, done](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<QStringList> reply = *finished;
                if (!self || reply.isError()) {
                    done(std::nullopt);
                    return;
                }
                for (const QString &id : reply.value()) {
                    if (isPlainDeviceID(id)) {
                        self->shareWith(id, files, done);
                        return;
                    }
                }
                done(std::nullopt);
            });
}

void KdeConnectFileSharing::shareWith(const QString &deviceID, const QList<QUrl> &files,
                                      std::function<void(std::optional<QString>)> done)
{
    const QString devicePath = devicesPrefix + deviceID;
    for (const QUrl &file : files) {
        const QDBusMessage share = daemonCall(devicePath + QStringLiteral("/share"),
                                        QStringLiteral("org.kde.kdeconnect.device.share"), QStringLiteral("shareUrl"),
                                        {QString::fromUtf8(file.toEncoded())});
        m_bus.asyncCall(share, callTimeoutMs);
    }
    const QDBusMessage name =
        daemonCall(devicePath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {QStringLiteral("org.kde.kdeconnect.device"), QStringLiteral("name")});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(name, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [deviceID, done](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *finished;
        const QString deviceName = reply.isError() ? QString() : reply.value().variant().toString();
        done(deviceName.isEmpty() ? deviceID : deviceName);
    });
}
