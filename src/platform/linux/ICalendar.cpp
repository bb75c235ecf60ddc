#include "ICalendar.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

namespace ICalendar {

namespace {

// libical keeps process-wide state (its built-in time zones, its error
// number); every use goes through this lock.
QMutex &libicalLock()
{
    static QMutex mutex;
    return mutex;
}

struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentPtr = std::unique_ptr<icalcomponent, ComponentDeleter>;

// A calendar object that libical accepted, or nothing.
ComponentPtr parse(const QByteArray &file)
{
    icalerror_set_errors_are_fatal(0);
    ComponentPtr root(icalparser_parse_string(file.constData()));
    if (!root)
        return nullptr;
    return root;
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

std::optional<QString> optionalText(const char *value)
{
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

QList<icalcomponent *> components(icalcomponent *root, icalcomponent_kind kind)
{
    QList<icalcomponent *> result;
    if (icalcomponent_isa(root) == kind) {
        result.append(root);
        return result;
    }
    for (icalcomponent *child = icalcomponent_get_first_component(root, kind); child;
         child = icalcomponent_get_next_component(root, kind))
        result.append(child);
    return result;
}

QString identifierOf(const QString &fileIdentifier, const QString &uid, bool fileHasSeveralUids)
{
    return fileHasSeveralUids ? fileIdentifier + u'#' + uid : fileIdentifier;
}

bool hasSeveralUids(const QList<icalcomponent *> &items)
{
    QSet<QString> uids;
    for (icalcomponent *item : items)
        uids.insert(text(icalcomponent_get_uid(item)));
    return uids.size() > 1;
}

// How the wall-clock times of one property map to moments.
struct WallClock
{
    enum class Kind { day, utc, icalZone, qtZone, floating };
    Kind kind = Kind::floating;
    icaltimezone *zone = nullptr;
    QTimeZone qtZone;
};

// The system's zone of a name (an IANA name, or a Windows one as some
// calendar programs write), looked up once per name. Callers hold the
// libical lock, which also guards the cache.
QTimeZone systemZone(const QByteArray &id)
{
    static QHash<QByteArray, QTimeZone> known;
    auto found = known.constFind(id);
    if (found != known.cend())
        return *found;
    QTimeZone zone = QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
    if (!zone.isValid()) {
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
        if (!iana.isEmpty())
            zone = QTimeZone(iana);
    }
    known.insert(id, zone);
    return zone;
}

WallClock wallClockOf(icalproperty *property, const icaltimetype &time)
{
    WallClock clock;
    if (time.is_date) {
        clock.kind = WallClock::Kind::day;
        return clock;
    }
    if (icaltime_is_utc(time)) {
        clock.kind = WallClock::Kind::utc;
        return clock;
    }
    // A zone the system knows by name is read from the system's own zone
    // data: current, and far cheaper than unfolding the file's copy of it
    // again for every file. Only zones the system does not know are taken
    // from the file.
    if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const QTimeZone zone = systemZone(QByteArray(icalparameter_get_tzid(tzid)));
        if (zone.isValid()) {
            clock.kind = WallClock::Kind::qtZone;
            clock.qtZone = zone;
            return clock;
        }
    }
    if (time.zone) {
        clock.kind = WallClock::Kind::icalZone;
        clock.zone = const_cast<icaltimezone *>(time.zone);
        return clock;
    }
    clock.kind = WallClock::Kind::floating;
    return clock;
}

QDateTime moment(const icaltimetype &time, const WallClock &clock)
{
    const QDate day(time.year, time.month, time.day);
    if (!day.isValid())
        return {};
    if (clock.kind == WallClock::Kind::day || time.is_date)
        return day.startOfDay();
    const QTime wall(time.hour, time.minute, qMin(time.second, 59));
    switch (clock.kind) {
    case WallClock::Kind::utc: return QDateTime(day, wall, QTimeZone::utc());
    case WallClock::Kind::icalZone: {
        icaltimetype zoned = time;
        zoned.zone = clock.zone;
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(zoned, clock.zone)),
                                             QTimeZone::utc());
    }
    case WallClock::Kind::qtZone: return QDateTime(day, wall, clock.qtZone);
    case WallClock::Kind::floating:
    case WallClock::Kind::day: break;
    }
    return QDateTime(day, wall);
}

// The moment expressed as a wall-clock time of the given clock (for
// starting a repetition late).
icaltimetype wallTime(const QDateTime &when, const WallClock &clock, const icaltimetype &like)
{
    QDateTime local;
    switch (clock.kind) {
    case WallClock::Kind::icalZone:
        return icaltime_from_timet_with_zone(time_t(when.toSecsSinceEpoch()), 0, clock.zone);
    case WallClock::Kind::utc:
        return icaltime_from_timet_with_zone(time_t(when.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
    case WallClock::Kind::qtZone: local = when.toTimeZone(clock.qtZone); break;
    case WallClock::Kind::floating:
    case WallClock::Kind::day: local = when.toLocalTime(); break;
    }
    icaltimetype result = like;
    result.year = local.date().year();
    result.month = local.date().month();
    result.day = local.date().day();
    if (!like.is_date) {
        result.hour = local.time().hour();
        result.minute = local.time().minute();
        result.second = local.time().second();
    }
    return result;
}

struct DateProperty
{
    icaltimetype time = icaltime_null_time();
    WallClock clock;
    QDateTime moment;
    bool present = false;
};

DateProperty dateProperty(icalcomponent *component, icalproperty_kind kind)
{
    DateProperty result;
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return result;
    result.time = icalproperty_get_datetime_with_component(property, component);
    if (icaltime_is_null_time(result.time) || !icaltime_is_valid_time(result.time))
        return result;
    result.clock = wallClockOf(property, result.time);
    result.moment = moment(result.time, result.clock);
    result.present = result.moment.isValid();
    return result;
}

QList<EventStoreAttendee> attendeesOf(icalcomponent *event)
{
    QList<EventStoreAttendee> attendees;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        EventStoreAttendee attendee;
        attendee.address = text(icalproperty_get_attendee(property));
        if (icalparameter *name = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
            attendee.name = text(icalparameter_get_cn(name));
        attendees.append(attendee);
    }
    return attendees;
}

std::optional<QUrl> urlOf(icalcomponent *component)
{
    icalproperty *property = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY);
    if (!property)
        return std::nullopt;
    const QUrl url(text(icalproperty_get_url(property)), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

EventStoreEvent eventTemplate(icalcomponent *event, const QString &identifier)
{
    EventStoreEvent result;
    result.identifier = identifier;
    result.title = optionalText(icalcomponent_get_summary(event));
    result.location = optionalText(icalcomponent_get_location(event));
    result.notes = optionalText(icalcomponent_get_description(event));
    result.url = urlOf(event);
    result.attendees = attendeesOf(event);
    return result;
}

bool overlaps(const QDateTime &start, const QDateTime &end, const QDateTime &from, const QDateTime &to)
{
    if (start >= to)
        return false;
    // An event without length counts when it starts inside the window.
    if (start == end)
        return start >= from;
    return end > from;
}

// The span of one occurrence: its length in seconds for timed events, in
// days for all-day ones.
struct Span
{
    bool allDay = false;
    qint64 seconds = 0;
    qint64 days = 1;
};

Span spanOf(icalcomponent *event, const DateProperty &start)
{
    Span span;
    span.allDay = start.time.is_date;
    const DateProperty end = dateProperty(event, ICAL_DTEND_PROPERTY);
    if (end.present) {
        if (span.allDay)
            span.days = qMax<qint64>(1, start.moment.date().daysTo(end.moment.date()));
        else
            span.seconds = qMax<qint64>(0, start.moment.secsTo(end.moment));
        return span;
    }
    if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
        if (span.allDay)
            span.days = qMax<qint64>(1, seconds / 86400);
        else
            span.seconds = qMax<qint64>(0, seconds);
    }
    return span;
}

void appendOccurrence(QList<EventStoreEvent> &into, const EventStoreEvent &base, const QDateTime &start,
                      const Span &span, const QDateTime &from, const QDateTime &to)
{
    if (!start.isValid())
        return;
    const QDateTime end = span.allDay ? start.date().addDays(span.days).startOfDay() : start.addSecs(span.seconds);
    if (!overlaps(start, end, from, to))
        return;
    EventStoreEvent occurrence = base;
    occurrence.startDate = start;
    occurrence.endDate = end;
    occurrence.isAllDay = span.allDay;
    into.append(occurrence);
}

// Moments (and, for all-day exceptions, days) that a repeating event skips.
struct Exclusions
{
    QSet<qint64> moments;
    QSet<QDate> days;

    bool contains(const QDateTime &start) const
    {
        return moments.contains(start.toMSecsSinceEpoch()) || days.contains(start.date());
    }
};

Exclusions exclusionsOf(icalcomponent *event)
{
    Exclusions exclusions;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_datetime_with_component(property, event);
        if (icaltime_is_null_time(time))
            continue;
        const QDateTime when = moment(time, wallClockOf(property, time));
        if (time.is_date)
            exclusions.days.insert(QDate(time.year, time.month, time.day));
        else if (when.isValid())
            exclusions.moments.insert(when.toMSecsSinceEpoch());
    }
    return exclusions;
}

// Repetition rules that libical can start in the middle of: a daily or
// longer rule without a count. Shorter rules with an interval do not land
// on their own steps when started late, so they run from their start.
bool canStartLate(const icalrecurrencetype &rule)
{
    return rule.count == 0
        && (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE
            || rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE);
}

// A bound on the steps of one rule, so that a rule that never reaches the
// window cannot keep the reader busy.
constexpr int maximumRuleSteps = 200000;

void expand(QList<EventStoreEvent> &into, icalcomponent *event, const EventStoreEvent &base,
            const DateProperty &start, const Span &span, const QSet<qint64> &moved, const QDateTime &from,
            const QDateTime &to)
{
    const Exclusions exclusions = exclusionsOf(event);
    QSet<qint64> seen;
    auto consider = [&](const QDateTime &occurrenceStart) {
        if (!occurrenceStart.isValid())
            return;
        const qint64 key = occurrenceStart.toMSecsSinceEpoch();
        if (seen.contains(key) || moved.contains(key) || exclusions.contains(occurrenceStart))
            return;
        seen.insert(key);
        appendOccurrence(into, base, occurrenceStart, span, from, to);
    };

    consider(start.moment);

    // Occurrences that could still overlap the window start at most one
    // length (plus a day for clock shifts) before it.
    const qint64 reach = span.allDay ? span.days * 86400 : span.seconds;
    const QDateTime earliest = from.addSecs(-reach - 86400);
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.freq == ICAL_NO_RECURRENCE)
            continue;
        icalrecur_iterator *iterator = icalrecur_iterator_new(rule, start.time);
        if (!iterator)
            continue;
        if (canStartLate(rule) && earliest > start.moment)
            icalrecur_iterator_set_start(iterator, wallTime(earliest, start.clock, start.time));
        for (int step = 0; step < maximumRuleSteps; ++step) {
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            next.zone = start.time.zone;
            const QDateTime occurrenceStart = moment(next, start.clock);
            if (occurrenceStart.isValid() && occurrenceStart >= to)
                break;
            consider(occurrenceStart);
        }
        icalrecur_iterator_free(iterator);
    }

    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (icaltime_is_null_time(time))
            continue;
        if (!time.zone && !icaltime_is_utc(time))
            time.zone = start.time.zone;
        consider(moment(time, time.is_date ? WallClock{WallClock::Kind::day} : start.clock));
    }
}

qint64 recurrenceKey(icalcomponent *event)
{
    const DateProperty recurrence = dateProperty(event, ICAL_RECURRENCEID_PROPERTY);
    return recurrence.present ? recurrence.moment.toMSecsSinceEpoch() : -1;
}

} // namespace

QList<EventStoreEvent> occurrences(const QByteArray &file, const QString &fileIdentifier, const QDateTime &from,
                                   const QDateTime &to)
{
    QMutexLocker locker(&libicalLock());
    const ComponentPtr root = parse(file);
    if (!root)
        return {};
    const QList<icalcomponent *> events = components(root.get(), ICAL_VEVENT_COMPONENT);
    const bool severalUids = hasSeveralUids(events);

    // Occurrences moved or changed by a component of their own, per UID.
    QHash<QString, QSet<qint64>> moved;
    for (icalcomponent *event : events) {
        if (const qint64 key = recurrenceKey(event); key >= 0)
            moved[text(icalcomponent_get_uid(event))].insert(key);
    }

    QList<EventStoreEvent> result;
    for (icalcomponent *event : events) {
        const DateProperty start = dateProperty(event, ICAL_DTSTART_PROPERTY);
        if (!start.present)
            continue;
        const QString uid = text(icalcomponent_get_uid(event));
        const EventStoreEvent base = eventTemplate(event, identifierOf(fileIdentifier, uid, severalUids));
        const Span span = spanOf(event, start);
        const bool isException = recurrenceKey(event) >= 0;
        const bool repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        if (isException || !repeats)
            appendOccurrence(result, base, start.moment, span, from, to);
        else
            expand(result, event, base, start, span, moved.value(uid), from, to);
    }
    return result;
}

QList<EventStoreReminder> reminders(const QByteArray &file, const QString &fileIdentifier)
{
    QMutexLocker locker(&libicalLock());
    const ComponentPtr root = parse(file);
    if (!root)
        return {};
    const QList<icalcomponent *> todos = components(root.get(), ICAL_VTODO_COMPONENT);
    const bool severalUids = hasSeveralUids(todos);
    QList<EventStoreReminder> result;
    for (icalcomponent *todo : todos) {
        // A changed occurrence of a repeating to-do is not a reminder of its own.
        if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
            continue;
        EventStoreReminder reminder;
        const QString uid = text(icalcomponent_get_uid(todo));
        reminder.identifier = identifierOf(fileIdentifier, uid, severalUids);
        if (!uid.isEmpty())
            reminder.externalIdentifier = uid;
        reminder.title = optionalText(icalcomponent_get_summary(todo));
        reminder.notes = optionalText(icalcomponent_get_description(todo));
        const DateProperty due = dateProperty(todo, ICAL_DUE_PROPERTY);
        if (due.present) {
            reminder.dueDate = due.moment;
            reminder.dueHasTime = !due.time.is_date;
        }
        if (icalproperty *priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY))
            reminder.priority = qBound(0, icalproperty_get_priority(priority), 9);
        reminder.url = urlOf(todo);
        const icalproperty_status status = icalcomponent_get_status(todo);
        reminder.isCompleted = status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED
            || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY);
        result.append(reminder);
    }
    return result;
}

namespace {

icaltimetype utcTime(const QDateTime &when)
{
    return icaltime_from_timet_with_zone(time_t(when.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

void replaceProperty(icalcomponent *component, icalproperty_kind kind, icalproperty *replacement)
{
    while (icalproperty *old = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, old);
        icalproperty_free(old);
    }
    if (replacement)
        icalcomponent_add_property(component, replacement);
}

QByteArray serialise(icalcomponent *component)
{
    char *textForm = icalcomponent_as_ical_string_r(component);
    const QByteArray bytes(textForm);
    icalmemory_free_buffer(textForm);
    return bytes;
}

} // namespace

QByteArray newReminderFile(const NewReminder &reminder, const QString &uid, const QDateTime &now)
{
    QMutexLocker locker(&libicalLock());
    ComponentPtr calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Amvo//Amvo//EN"));

    icalcomponent *todo = icalcomponent_new_vtodo();
    const icaltimetype stamp = utcTime(now);
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(todo, icalproperty_new_created(stamp));
    icalcomponent_add_property(todo, icalproperty_new_lastmodified(stamp));
    icalcomponent_add_property(todo, icalproperty_new_summary(reminder.title.toUtf8().constData()));
    if (reminder.notes)
        icalcomponent_add_property(todo, icalproperty_new_description(reminder.notes->toUtf8().constData()));
    if (reminder.priority > 0)
        icalcomponent_add_property(todo, icalproperty_new_priority(qBound(0, reminder.priority, 9)));
    if (reminder.url)
        icalcomponent_add_property(
            todo, icalproperty_new_url(reminder.url->toString(QUrl::FullyEncoded).toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    if (reminder.dueDay) {
        icaltimetype due = icaltime_null_time();
        due.year = reminder.dueDay->year();
        due.month = reminder.dueDay->month();
        due.day = reminder.dueDay->day();
        if (reminder.dueTime) {
            // A floating time: the hour and minute the user picked, wherever
            // the reminder is read.
            due.hour = reminder.dueTime->hour();
            due.minute = reminder.dueTime->minute();
        } else {
            due.is_date = 1;
        }
        icalcomponent_add_property(todo, icalproperty_new_due(due));
    }
    if (reminder.alarmDate) {
        icalcomponent *alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(reminder.title.toUtf8().constData()));
        icaltriggertype trigger{};
        trigger.time = utcTime(*reminder.alarmDate);
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(todo, alarm);
    }
    icalcomponent_add_component(calendar.get(), todo);
    return serialise(calendar.get());
}

std::optional<QByteArray> withCompletion(const QByteArray &file, const std::optional<QString> &uid, bool completed,
                                         const QDateTime &at)
{
    QMutexLocker locker(&libicalLock());
    const ComponentPtr root = parse(file);
    if (!root)
        return std::nullopt;
    icalcomponent *target = nullptr;
    const QList<icalcomponent *> todos = components(root.get(), ICAL_VTODO_COMPONENT);
    for (icalcomponent *todo : todos) {
        if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
            continue;
        if (!uid || text(icalcomponent_get_uid(todo)) == *uid) {
            target = todo;
            break;
        }
    }
    if (!target)
        return std::nullopt;

    const icaltimetype stamp = utcTime(at);
    if (completed) {
        replaceProperty(target, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        replaceProperty(target, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(stamp));
        replaceProperty(target, ICAL_PERCENTCOMPLETE_PROPERTY, icalproperty_new_percentcomplete(100));
    } else {
        replaceProperty(target, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
        replaceProperty(target, ICAL_COMPLETED_PROPERTY, nullptr);
        replaceProperty(target, ICAL_PERCENTCOMPLETE_PROPERTY, nullptr);
    }
    replaceProperty(target, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(stamp));
    replaceProperty(target, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(stamp));
    return serialise(root.get());
}

} // namespace ICalendar
