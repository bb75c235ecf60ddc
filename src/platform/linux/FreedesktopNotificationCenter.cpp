#include "FreedesktopNotificationCenter.h"

#include "platform/Clock.h"

#include "BuildInfo.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(Clock &clock, QDBusConnection bus, QObject *parent)
    : QObject(parent), m_clock(clock), m_bus(std::move(bus))
{
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() = default;

QString FreedesktopNotificationCenter::escapedBody(const QString &body)
{
    return body.toHtmlEscaped();
}

void FreedesktopNotificationCenter::requestAuthorization()
{
    // Nothing to grant here; learning the server's capabilities early
    // spares the first notification a round trip.
    askCapabilities();
}

void FreedesktopNotificationCenter::add(const NotificationRequest &request, std::function<void(bool)> completion)
{
    if (!request.delay) {
        post(Posting{request, std::move(completion)});
        return;
    }
    const auto delay = std::chrono::milliseconds(qint64(*request.delay * 1000));
    const QString identifier = request.identifier;
    ScheduledWork work = m_clock.after(delay, [this, identifier] {
        auto found = m_pending.find(identifier);
        if (found == m_pending.end())
            return;
        NotificationRequest due = found->second.first;
        m_pending.erase(found);
        post(Posting{due, {}});
    });
    m_pending.erase(identifier);
    m_pending.emplace(identifier, std::make_pair(request, std::move(work)));
    if (completion)
        QMetaObject::invokeMethod(this, [completion] { completion(true); }, Qt::QueuedConnection);
}

void FreedesktopNotificationCenter::pendingRequestIdentifiers(std::function<void(QStringList)> answer)
{
    QStringList identifiers;
    for (const auto &entry : m_pending)
        identifiers.append(entry.first);
    QMetaObject::invokeMethod(
        this, [answer = std::move(answer), identifiers] { answer(identifiers); }, Qt::QueuedConnection);
}

void FreedesktopNotificationCenter::removePendingRequests(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers)
        m_pending.erase(identifier);
}

void FreedesktopNotificationCenter::askCapabilities()
{
    if (m_bodyMarkup || m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        const QDBusPendingReply<QStringList> reply = *finished;
        m_askingCapabilities = false;
        // A server that cannot be asked shows plain text at best.
        m_bodyMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        const QList<Posting> waiting = std::exchange(m_waiting, {});
        for (const Posting &posting : waiting)
            notify(posting);
    });
}

void FreedesktopNotificationCenter::post(Posting posting)
{
    if (m_bodyMarkup) {
        notify(posting);
        return;
    }
    m_waiting.append(std::move(posting));
    askCapabilities();
}

void FreedesktopNotificationCenter::notify(const Posting &posting)
{
    const NotificationRequest &request = posting.request;
    QVariantMap hints;
    if (!request.playsSound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    // The installed desktop entry, so the server shows our name and icon.
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(BuildInfo::desktopEntry));
    const QString body = m_bodyMarkup.value_or(false) ? escapedBody(request.body) : request.body;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    call << QStringLiteral("Amvo") << uint(0) << QString() << request.title << body << QStringList() << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [completion = posting.completion](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (completion)
                    completion(!reply.isError());
            });
}
