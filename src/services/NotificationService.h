#pragma once

#include "core/AlertCategory.h"
#include "core/CalendarEvent.h"
#include "core/PrayerTime.h"
#include "core/ReminderItem.h"
#include "platform/AlertSoundPlayer.h"
#include "platform/NotificationRequest.h"
#include "base/ScheduledWork.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <optional>

class Clock;
class NotificationCenter;
class Preferences;

// Desktop notifications, now and scheduled, and the generated alert sounds.
//
// Scheduled notifications are replaced and cancelled by identifier prefix.
// The centre answers its pending list later, so every replace and cancel
// first bumps its prefix's generation; only the answer to the latest request
// of a prefix acts, whatever order the answers come back in.
class NotificationService : public QObject
{
    Q_OBJECT
public:
    // The sounds are written to soundFolder (the per-user runtime folder
    // unless a test names another).
    NotificationService(Preferences &preferences, Clock &clock, NotificationCenter &center, AlertSoundPlayer &player,
                        std::optional<QString> soundFolder = std::nullopt, QObject *parent = nullptr);
    ~NotificationService() override;

    void requestPermission();
    // An immediate notification. With a category that is switched off,
    // nothing is sent and the completion gets false; without a category it
    // always has the default sound.
    void send(const QString &title, const QString &body, std::optional<AlertCategory> category = std::nullopt,
              std::function<void(bool)> completion = {});
    // Replaces the pending prayer-time notifications (snoozes are kept).
    void schedulePrayerAlerts(const QList<PrayerTime> &prayers);
    // Replaces the pending meeting notifications.
    void scheduleMeetingAlerts(const QList<CalendarEvent> &events, const QMap<QString, int> &alertMinutesByEventID,
                               int defaultMinutes);
    // One snoozed notification each; the prayer's date is the fire date.
    void schedulePrayerAlert(const PrayerTime &prayer, const QString &title, const QString &body);
    void scheduleReminderAlert(const ReminderItem &reminder, const QDateTime &fireDate, const QString &title,
                               const QString &body);
    // Removes every pending notification whose identifier starts with one
    // of the prefixes (those pending when this is called).
    void cancelPendingNotifications(const QStringList &prefixes);

    // Writes the generated alert sounds ahead of use, on a worker thread;
    // errors are ignored.
    QFuture<void> prepareAlertSounds();
    // Plays a generated sound inside the application (a beep when its file
    // cannot be made); returns at once.
    void playGeneratedSound(const QString &name);
    // The file of a sound, written when absent; empty when it cannot be.
    QString generatedSoundPath(const QString &name);

    int retainedSoundCount() const { return int(m_retainedSounds.size()); }

private:
    struct RetainedSound
    {
        std::shared_ptr<AlertSoundPlayer::Sound> sound;
        ScheduledWork release;
    };

    std::optional<NotificationRequest> scheduledRequest(const QString &identifier, const QDateTime &fireDate,
                                                        const QString &title, const QString &body,
                                                        AlertCategory category) const;
    bool playsSound(AlertCategory category) const;
    bool isEnabled(AlertCategory category) const;
    void replacePendingNotifications(const QString &prefix, AlertCategory category,
                                     const QStringList &preservingPrefixes,
                                     const QList<NotificationRequest> &requests);

    Preferences &m_preferences;
    Clock &m_clock;
    NotificationCenter &m_center;
    AlertSoundPlayer &m_player;
    QString m_soundFolder;
    QHash<QString, int> m_pendingGenerations;
    std::list<RetainedSound> m_retainedSounds;
};
