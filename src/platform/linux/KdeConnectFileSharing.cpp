#include "KdeConnectFileSharing.h"

#include "PeerAnswer.h"
#include "core/TextIntake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QRegularExpression>

#include <memory>

namespace {

const QString daemonPath = QStringLiteral("/modules/kdeconnect");
const QString devicesPrefix = QStringLiteral("/modules/kdeconnect/devices/");

bool answered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

template <typename Result>
void answerLater(QObject *context, std::function<void(Result)> done, Result result)
{
    QMetaObject::invokeMethod(
        context, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
}

} // namespace

KdeConnectFileSharing::KdeConnectFileSharing(QDBusConnection bus, int callTimeoutMs, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_callTimeoutMs(callTimeoutMs)
{
}

bool KdeConnectFileSharing::isPlainDeviceID(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    return id.size() <= maximumDeviceIDLength && plain.match(id).hasMatch();
}

void KdeConnectFileSharing::ask(const QString &path, const QString &interface, const QString &method,
                                const QVariantList &arguments, std::function<void(const QDBusMessage &)> answer)
{
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, path, interface, method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    // The watcher is ours: once this object is gone, no answer is delivered.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answer = std::move(answer)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                answer(finished->reply());
            });
}

void KdeConnectFileSharing::devices(std::function<void(QList<SharingDevice>)> done)
{
    if (!m_bus.isConnected()) {
        answerLater<QList<SharingDevice>>(this, std::move(done), {});
        return;
    }
    // Reachable and paired devices only.
    ask(daemonPath, QStringLiteral("org.kde.kdeconnect.daemon"), QStringLiteral("devices"), {true, true},
        [this, done](const QDBusMessage &reply) {
            // The first devices the daemon names, each once: a daemon that
            // names more costs no more than that.
            QStringList ids;
            for (const QString &id : PeerAnswer::strings(PeerAnswer::firstArgument(reply))) {
                if (isPlainDeviceID(id) && !ids.contains(id))
                    ids.append(id);
            }
            if (ids.isEmpty()) {
                done({});
                return;
            }
            // Each device's name, in the daemon's order; one that does not
            // tell its name goes by its identifier.
            struct Naming
            {
                QList<SharingDevice> devices;
                qsizetype outstanding = 0;
                std::function<void(QList<SharingDevice>)> done;
            };
            auto naming = std::make_shared<Naming>();
            naming->done = done;
            naming->outstanding = ids.size();
            for (const QString &id : std::as_const(ids))
                naming->devices.append(SharingDevice{id, id});
            for (qsizetype index = 0; index < ids.size(); ++index) {
                ask(devicesPrefix + ids[index], QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("Get"), {QStringLiteral("org.kde.kdeconnect.device"), QStringLiteral("name")},
                    [naming, index](const QDBusMessage &name) {
                        const QString text = TextIntake::forDisplay(
                            qvariant_cast<QDBusVariant>(PeerAnswer::firstArgument(name)).variant().toString());
                        if (!text.trimmed().isEmpty())
                            naming->devices[index].name = text;
                        if (--naming->outstanding == 0)
                            naming->done(naming->devices);
                    });
            }
        });
}

void KdeConnectFileSharing::shareFiles(const QString &deviceID, const QList<QUrl> &files,
                                       std::function<void(bool)> done)
{
    if (!m_bus.isConnected() || files.isEmpty() || !isPlainDeviceID(deviceID)) {
        answerLater<bool>(this, std::move(done), false);
        return;
    }
    struct Sending
    {
        qsizetype outstanding = 0;
        bool allTaken = true;
        std::function<void(bool)> done;
    };
    auto sending = std::make_shared<Sending>();
    sending->done = std::move(done);
    sending->outstanding = files.size();
    const QString sharePath = devicesPrefix + deviceID + QStringLiteral("/share");
    for (const QUrl &file : files) {
        ask(sharePath, QStringLiteral("org.kde.kdeconnect.device.share"), QStringLiteral("shareUrl"),
            {QString::fromUtf8(file.toEncoded())}, [sending](const QDBusMessage &reply) {
                sending->allTaken = sending->allTaken && answered(reply);
                if (--sending->outstanding == 0)
                    sending->done(sending->allTaken);
            });
    }
}
