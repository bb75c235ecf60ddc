#include "NotificationService.h"

#include "AlertSoundSynthesizer.h"
#include "core/AtomicFile.h"
#include "core/L10n.h"
#include "core/PrayerName.h"
#include "core/RuntimeFolder.h"
#include "core/WorkerPool.h"
#include "base/Clock.h"
#include "platform/NotificationCenter.h"
#include "base/Preferences.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString prayerPrefix = QStringLiteral("prayer-");
const QString prayerSnoozePrefix = QStringLiteral("prayer-snooze-");
const QString meetingPrefix = QStringLiteral("meeting-");
const QString reminderSnoozePrefix = QStringLiteral("reminder-snooze-");

// The file of a sound in the folder, written when absent; empty when it
// cannot be. Any thread: the name of the temporary file is its own, and
// the finished file replaces whatever is there in one step.
QString writtenSound(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    const QString path = folder + u"/Amvo-" + name + u"-alert.wav";
    // Whatever is there is ours: the folder is the user's own.
    if (QFileInfo::exists(path))
        return path;
    if (!AtomicFile::write(path, AlertSoundSynthesizer::wavData(name), 0600))
        return {};
    return path;
}

bool startsWithAny(const QString &identifier, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (identifier.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

NotificationService::NotificationService(Preferences &preferences, Clock &clock, NotificationCenter &center,
                                         AlertSoundPlayer &player, std::optional<QString> soundFolder, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_clock(clock)
    , m_center(center)
    , m_player(player)
    , m_soundFolder(soundFolder ? *soundFolder : RuntimeFolder::path().value_or(QString()))
{
}

NotificationService::~NotificationService() = default;

bool NotificationService::isEnabled(AlertCategory category) const
{
    return AlertCategories::isEnabled(category, m_preferences);
}

bool NotificationService::playsSound(AlertCategory category) const
{
    return AlertCategories::sound(category, m_preferences) != u"off";
}

void NotificationService::requestPermission()
{
    m_center.requestAuthorization();
}

void NotificationService::send(const QString &title, const QString &body, std::optional<AlertCategory> category,
                               std::function<void(bool)> completion)
{
    if (category && !isEnabled(*category)) {
        if (completion)
            completion(false);
        return;
    }
    NotificationRequest request;
    request.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.title = title;
    request.body = body;
    request.playsSound = category ? playsSound(*category) : true;
    m_center.add(request, std::move(completion));
}

std::optional<NotificationRequest> NotificationService::scheduledRequest(const QString &identifier,
                                                                         const QDateTime &fireDate,
                                                                         const QString &title, const QString &body,
                                                                         AlertCategory category) const
{
    const double interval = secondsBetween(m_clock.now(), fireDate);
    if (!(interval > 1.0))
        return std::nullopt;
    NotificationRequest request;
    request.identifier = identifier;
    request.title = title;
    request.body = body;
    request.playsSound = playsSound(category);
    request.delay = interval;
    return request;
}

void NotificationService::schedulePrayerAlerts(const QList<PrayerTime> &prayers)
{
    if (!isEnabled(AlertCategory::prayer))
        return;
    QList<NotificationRequest> requests;
    for (const PrayerTime &prayer : prayers) {
        const QString title = PrayerNames::title(prayer.name);
        const QString body = L10n::format(QStringLiteral("prayer.timeNow"), QStringLiteral("It is time for %@."), {title});
        if (auto request = scheduledRequest(prayerPrefix + rawValue(prayer.name), prayer.date, title, body,
                                            AlertCategory::prayer))
            requests.append(*request);
    }
    replacePendingNotifications(prayerPrefix, AlertCategory::prayer, {prayerSnoozePrefix}, requests);
}

void NotificationService::scheduleMeetingAlerts(const QList<CalendarEvent> &events,
                                                const QMap<QString, int> &alertMinutesByEventID, int defaultMinutes)
{
    if (!isEnabled(AlertCategory::calendar))
        return;
    QList<NotificationRequest> requests;
    const QString title = L10n::text(QStringLiteral("Upcoming meeting"), QStringLiteral("Upcoming meeting"));
    for (const CalendarEvent &event : events) {
        const int minutes = alertMinutesByEventID.value(event.id, defaultMinutes);
        const QDateTime fireDate = event.startDate.addSecs(-qint64(minutes) * 60);
        const QString body = L10n::plural(QStringLiteral("calendar.eventStartsIn"), minutes,
                                          QStringLiteral("%@ starts in %d minute."), QStringLiteral("%@ starts in %d minutes."),
                                          {event.title, qint64(minutes)});
        const QString identifier = meetingPrefix + event.id + u'-' + QString::number(minutes);
        if (auto request = scheduledRequest(identifier, fireDate, title, body, AlertCategory::calendar))
            requests.append(*request);
    }
    replacePendingNotifications(meetingPrefix, AlertCategory::calendar, {}, requests);
}

void NotificationService::schedulePrayerAlert(const PrayerTime &prayer, const QString &title, const QString &body)
{
    if (!isEnabled(AlertCategory::prayer))
        return;
    const QString identifier = prayerSnoozePrefix + rawValue(prayer.name) + u'-'
        + QString::number(prayer.date.toSecsSinceEpoch());
    if (auto request = scheduledRequest(identifier, prayer.date, title, body, AlertCategory::prayer))
        m_center.add(*request, {});
}

void NotificationService::scheduleReminderAlert(const ReminderItem &reminder, const QDateTime &fireDate,
                                                const QString &title, const QString &body)
{
    if (!isEnabled(AlertCategory::reminder))
        return;
    const QString identifier = reminderSnoozePrefix + reminder.id + u'-' + QString::number(fireDate.toSecsSinceEpoch());
    if (auto request = scheduledRequest(identifier, fireDate, title, body, AlertCategory::reminder))
        m_center.add(*request, {});
}

void NotificationService::replacePendingNotifications(const QString &prefix, AlertCategory category,
                                                      const QStringList &preservingPrefixes,
                                                      const QList<NotificationRequest> &requests)
{
    const int generation = ++m_pendingGenerations[prefix];
    QSet<QString> newIdentifiers;
    for (const NotificationRequest &request : requests)
        newIdentifiers.insert(request.identifier);
    QPointer<NotificationService> self(this);
    m_center.pendingRequestIdentifiers([self, prefix, category, preservingPrefixes, requests, newIdentifiers,
                                        generation](const QStringList &pending) {
        if (!self || self->m_pendingGenerations.value(prefix) != generation || !self->isEnabled(category))
            return;
        QStringList stale;
        for (const QString &identifier : pending) {
            if (identifier.startsWith(prefix) && !startsWithAny(identifier, preservingPrefixes)
                && !newIdentifiers.contains(identifier))
                stale.append(identifier);
        }
        self->m_center.removePendingRequests(stale);
        for (const NotificationRequest &request : requests)
            self->m_center.add(request, {});
    });
}

void NotificationService::cancelPendingNotifications(const QStringList &prefixes)
{
    for (const QString &prefix : prefixes)
        ++m_pendingGenerations[prefix];
    const QHash<QString, int> issued = m_pendingGenerations;
    QPointer<NotificationService> self(this);
    m_center.pendingRequestIdentifiers([self, prefixes, issued](const QStringList &pending) {
        if (!self)
            return;
        QStringList acting;
        for (const QString &prefix : prefixes) {
            if (self->m_pendingGenerations.value(prefix) == issued.value(prefix))
                acting.append(prefix);
        }
        QStringList removed;
        for (const QString &identifier : pending) {
            if (startsWithAny(identifier, acting))
                removed.append(identifier);
        }
        self->m_center.removePendingRequests(removed);
    });
}

// MARK: Generated alert sounds

QString NotificationService::generatedSoundPath(const QString &name)
{
    return writtenSound(m_soundFolder, name);
}

QFuture<void> NotificationService::prepareAlertSounds()
{
    // Synthesising the six sounds costs more than the rest of start-up
    // together; a sound played before they are written is made then.
    return QtConcurrent::run(&WorkerPool::shared(), [folder = m_soundFolder] {
        for (const char *name : {"calendar", "ocean", "birds", "chime", "soft", "digital"})
            writtenSound(folder, QString::fromLatin1(name));
    });
}

void NotificationService::playGeneratedSound(const QString &name)
{
    const QString path = generatedSoundPath(name);
    if (path.isEmpty()) {
        m_player.beep();
        return;
    }
    std::shared_ptr<AlertSoundPlayer::Sound> sound = m_player.play(path, AlertSoundSynthesizer::volume(name));
    if (!sound)
        return;
    m_retainedSounds.push_back(RetainedSound{sound, ScheduledWork()});
    // Held until the sound has started and been told, then for its length
    // from then on.
    AlertSoundPlayer::Sound *identity = sound.get();
    sound->whenStarted([this, identity](double duration) {
        const double hold = duration > 0 ? duration + 0.4 : 4.0;
        const auto retained = std::find_if(m_retainedSounds.begin(), m_retainedSounds.end(),
                                           [identity](const RetainedSound &held) { return held.sound.get() == identity; });
        if (retained == m_retainedSounds.end())
            return;
        retained->release = m_clock.after(std::chrono::milliseconds(qint64(hold * 1000)), [this, identity] {
            m_retainedSounds.remove_if([identity](const RetainedSound &held) { return held.sound.get() == identity; });
        });
    });
}
