#include "LogindIdleSleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

LogindIdleSleepInhibitor::LogindIdleSleepInhibitor(QDBusConnection bus, QString service, int callTimeoutMs,
                                                   QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_service(std::move(service)), m_callTimeoutMs(callTimeoutMs)
{
}

LogindIdleSleepInhibitor::~LogindIdleSleepInhibitor()
{
    for (const auto &[id, descriptor] : m_descriptors)
        ::close(descriptor);
}

void LogindIdleSleepInhibitor::acquire(const QString &reason, std::function<void(quint32)> done)
{
    if (!m_bus.isConnected()) {
        QMetaObject::invokeMethod(this, [done = std::move(done)] { done(0); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("idle:sleep") << QStringLiteral("Amvo") << reason << QStringLiteral("block");
    // The watcher is ours: an answer that comes after this object is gone
    // is dropped with the reply, whose descriptor closes with it.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, done = std::move(done)](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    done(0);
                    return;
                }
                const auto handed = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
                // The reply's copy closes with the reply; keep one of our own.
                const int descriptor =
                    handed.isValid() ? ::fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
                if (descriptor < 0) {
                    done(0);
                    return;
                }
                const quint32 id = m_nextID++;
                if (m_nextID == 0)
                    m_nextID = 1;
                m_descriptors[id] = descriptor;
                done(id);
            });
}

void LogindIdleSleepInhibitor::release(quint32 assertion)
{
    const auto found = m_descriptors.find(assertion);
    if (found == m_descriptors.end())
        return;
    ::close(found->second);
    m_descriptors.erase(found);
}
