#include "LogindIdleSleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The answer comes from a local system service; a user waiting on the
// Start button should not wait longer than this for a refusal.
constexpr int callTimeoutMs = 5000;

} // namespace

LogindIdleSleepInhibitor::LogindIdleSleepInhibitor(QDBusConnection bus, QString service)
    : m_bus(std::move(bus)), m_service(std::move(service))
{
}

LogindIdleSleepInhibitor::~LogindIdleSleepInhibitor()
{
    for (const auto &[id, descriptor] : m_descriptors)
        ::close(descriptor);
}

quint32 LogindIdleSleepInhibitor::acquire(const QString &reason)
{
    if (!m_bus.isConnected())
        return 0;
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("idle:sleep") << QStringLiteral("Amvo") << reason << QStringLiteral("block");
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    const auto handed = qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst());
    if (!handed.isValid())
        return 0;
    // The reply's copy closes with the reply; keep one of our own.
    const int descriptor = ::fcntl(handed.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        return 0;
    const quint32 id = m_nextID++;
    if (m_nextID == 0)
        m_nextID = 1;
    m_descriptors[id] = descriptor;
    return id;
}

void LogindIdleSleepInhibitor::release(quint32 assertion)
{
    const auto found = m_descriptors.find(assertion);
    if (found == m_descriptors.end())
        return;
    ::close(found->second);
    m_descriptors.erase(found);
}
