/*
 * Sends notification requests to the desktop's server over D-Bus. A request without a delay goes
 * straight to post; a delayed one stays in m_pending under its identifier until its timer or a
 * wake calls fire, which passes it to post when due. Postings gather in m_waiting until the
 * GetCapabilities reply settles whether bodies are escaped, and then go out in the order they
 * came.
 */
#include "FreedesktopNotificationCenter.h"

#include "PeerAnswer.h"

#include "base/Clock.h"
#include "platform/SystemWakeMonitor.h"

#include "BuildInfo.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString notificationService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationInterface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(Clock &clock, QDBusConnection bus,
                                                             SystemWakeMonitor *wake, QObject *parent)
    : QObject(parent), m_clock(clock), m_bus(std::move(bus))
{
    if (wake)
        connect(wake, &SystemWakeMonitor::didWake, this, &FreedesktopNotificationCenter::replan);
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
    // The delay is in seconds and is cut to whole milliseconds: 1.5 gives 1500.
    const QDateTime fireDate = m_clock.now().addMSecs(qint64(*request.delay * 1000));
    // emplace leaves an existing entry untouched, so without this erase a repeated identifier
    // would keep its old request and date.
    m_pending.erase(request.identifier);
    m_pending.emplace(request.identifier, Pending{request, fireDate, ScheduledWork()});
    arm(request.identifier);
    // True here means the request was accepted for later, not that it was shown. The queued call
    // lets add return before the completion runs.
    if (completion)
        QMetaObject::invokeMethod(this, [completion] { completion(true); }, Qt::QueuedConnection);
}

void FreedesktopNotificationCenter::arm(const QString &identifier)
{
    auto found = m_pending.find(identifier);
    if (found == m_pending.end())
        return;
    // An overdue date gives a negative distance, say -5000, which becomes a wait of 0.
    const qint64 wait = std::max<qint64>(0, m_clock.now().msecsTo(found->second.fireDate));
    found->second.work = m_clock.after(std::chrono::milliseconds(wait), [this, identifier] { fire(identifier); });
}

void FreedesktopNotificationCenter::fire(const QString &identifier)
{
    auto found = m_pending.find(identifier);
    if (found == m_pending.end())
        return;
    // A timer that ran early by the wall clock (the clock was set back)
    // waits again for the moment itself.
    if (m_clock.now().msecsTo(found->second.fireDate) > 0) {
        arm(identifier);
        return;
    }
    // Copied first, because the erase destroys the entry that holds the request.
    NotificationRequest due = found->second.request;
    m_pending.erase(found);
    // The completion is empty because add has already answered the caller.
    post(Posting{due, {}});
}

void FreedesktopNotificationCenter::replan()
{
    // fire may erase entries, which would invalidate an iterator running over m_pending, so the
    // identifiers are collected beforehand.
    QStringList identifiers;
    for (const auto &entry : m_pending)
        identifiers.append(entry.first);
    for (const QString &identifier : identifiers)
        fire(identifier);
}

void FreedesktopNotificationCenter::pendingRequestIdentifiers(std::function<void(QStringList)> answer)
{
    // A snapshot: changes made before the queued answer runs do not show in it.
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
    // Any reply, an error included, sets m_bodyMarkup, so one answer serves for the object's
    // lifetime.
    if (m_bodyMarkup || m_askingCapabilities)
        return;
    m_askingCapabilities = true;
    const QDBusMessage call = QDBusMessage::createMethodCall(notificationService, notificationPath,
                                                             notificationInterface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        m_askingCapabilities = false;
        // A server that cannot be asked shows plain text at best.
        m_bodyMarkup = PeerAnswer::strings(PeerAnswer::firstArgument(finished->reply()))
                           .contains(QStringLiteral("body-markup"));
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
    // If a call is already under way, askCapabilities returns at once and that call's reply sends
    // this posting too.
    m_waiting.append(std::move(posting));
    askCapabilities();
}

void FreedesktopNotificationCenter::notify(const Posting &posting)
{
    const NotificationRequest &request = posting.request;
    QVariantMap hints;
    if (request.playsSound)
        hints.insert(QStringLiteral("sound-name"), soundName);
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    // The installed desktop entry, so the server shows our name and icon.
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(BuildInfo::desktopEntry));
    // Escaping for a server that reads plain text would show the reader the entities themselves.
    const QString body = m_bodyMarkup.value_or(false) ? escapedBody(request.body) : request.body;
    QDBusMessage call =
        QDBusMessage::createMethodCall(notificationService, notificationPath, notificationInterface, QStringLiteral("Notify"));
    // The casts matter, since D-Bus arguments are typed: an unsigned 0 replaces no earlier
    // notification, and a signed -1 leaves the expiry time to the server.
    call << QStringLiteral("Amvo") << uint(0) << QString() << request.title << body << QStringList() << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [completion = posting.completion](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                // A reply that does not carry an unsigned integer counts as an error as well.
                const QDBusPendingReply<uint> reply = *finished;
                if (completion)
                    completion(!reply.isError());
            });
}
