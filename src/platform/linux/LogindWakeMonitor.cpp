#include "LogindWakeMonitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");

} // namespace

LogindWakeMonitor::LogindWakeMonitor(QDBusConnection bus, QObject *parent) : SystemWakeMonitor(parent)
{
    if (!bus.isConnected())
        return;
    // Subscribed without naming logind: named, the bus library would ask
    // the bus for its owner and wait for the answer, at start. Only logind
    // is listened to all the same: its owner, asked without waiting, and
    // whoever takes the name later.
    auto *owners = new QDBusServiceWatcher(logindService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owners, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                m_logindOwner = owner;
                m_ownerChangeHeard = true;
            });
    bus.connect(QString(), QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(QDBusMessage)));

    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << logindService;
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(ask, 5000), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        // A change of owner heard meanwhile is newer than this answer.
        if (!reply.isError() && !m_ownerChangeHeard)
            m_logindOwner = reply.value();
    });
}

void LogindWakeMonitor::onPrepareForSleep(const QDBusMessage &message)
{
    if (m_logindOwner.isEmpty() || message.service() != m_logindOwner)
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.size() == 1 && arguments[0].typeId() == QMetaType::Bool && !arguments[0].toBool())
        Q_EMIT didWake();
}
