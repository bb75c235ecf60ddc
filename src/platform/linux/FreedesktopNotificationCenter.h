#pragma once

#include "platform/NotificationCenter.h"
#include "base/ScheduledWork.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <map>
#include <optional>

class Clock;
class SystemWakeMonitor;

// Notifications through the desktop's notification server
// (org.freedesktop.Notifications). The server has no notion of later
// delivery, so delayed requests wait here, on the clock, and are shown when
// due; they do not outlive the process.
//
// A delayed request is due at a wall-clock moment. The clock's timers may
// stand still while the machine sleeps, so every wake arms them again from
// the wall clock: whatever fell due during the sleep is shown at wake.
class FreedesktopNotificationCenter final : public QObject, public NotificationCenter
{
    Q_OBJECT
public:
    explicit FreedesktopNotificationCenter(Clock &clock, QDBusConnection bus = QDBusConnection::sessionBus(),
                                           SystemWakeMonitor *wake = nullptr, QObject *parent = nullptr);
    ~FreedesktopNotificationCenter() override;

    void requestAuthorization() override;
    void add(const NotificationRequest &request, std::function<void(bool)> completion) override;
    void pendingRequestIdentifiers(std::function<void(QStringList)> answer) override;
    void removePendingRequests(const QStringList &identifiers) override;

    // Texts for the body: escaped when the server reads markup there, so
    // that text from other people can never become markup.
    static QString escapedBody(const QString &body);
    // The sound the server is asked for when a request has one.
    static inline const QString soundName = QStringLiteral("message-new-instant");

    // Shows what is due by the wall clock and arms the rest again.
    void replan();

private:
    struct Posting
    {
        NotificationRequest request;
        std::function<void(bool)> completion;
    };
    void post(Posting posting);
    void notify(const Posting &posting);
    void askCapabilities();
    void arm(const QString &identifier);
    void fire(const QString &identifier);

    struct Pending
    {
        NotificationRequest request;
        QDateTime fireDate;
        ScheduledWork work;
    };

    Clock &m_clock;
    QDBusConnection m_bus;
    std::map<QString, Pending> m_pending;
    // Unknown until the server has told its capabilities.
    std::optional<bool> m_bodyMarkup;
    bool m_askingCapabilities = false;
    QList<Posting> m_waiting;
};
