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

// A calendar object that libical accepted, or nothing. libical reports
// every line it cannot parse on standard error; a damaged file is simply
// read as far as it goes, so those reports are switched off.
ComponentPtr parse(const QByteArray &file)
{
    icalerror_set_errors_are_fatal(0);
    const ical_unknown_token_handling unknown = ical_get_unknown_token_handling_setting();
    ical_set_unknown_token_handling_setting(ICAL_ASSUME_IANA_TOKEN);
    const icalerrorstate previous = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    ComponentPtr root(icalparser_parse_string(file.constData()));
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, previous);
    ical_set_unknown_token_handling_setting(unknown);
    icalerror_clear_errno();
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

// The components of a kind at the top of the file's calendar objects. A file
// with several VCALENDAR blocks parses into an XROOT that holds them all.
QList<icalcomponent *> components(icalcomponent *root, icalcomponent_kind kind)
{
    QList<icalcomponent *> result;
    if (icalcomponent_isa(root) == kind) {
        result.append(root);
        return result;
    }
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *calendar = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); calendar;
             calendar = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            result += components(calendar, kind);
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
// longer rule without a count.
bool canStartLate(const icalrecurrencetype &rule)
{
    return rule.count == 0
        && (rule.freq == ICAL_DAILY_RECURRENCE || rule.freq == ICAL_WEEKLY_RECURRENCE
            || rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE);
}

// The length of one step of a rule shorter than a day, in seconds; zero
// for other rules.
qint64 shortStepSeconds(const icalrecurrencetype &rule)
{
    const qint64 interval = qMax<qint64>(1, rule.interval);
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE: return interval;
    case ICAL_MINUTELY_RECURRENCE: return interval * 60;
    case ICAL_HOURLY_RECURRENCE: return interval * 3600;
    default: return 0;
    }
}

// Bounds on the work for one rule, so that neither a rule that never
// reaches the window nor one that repeats every second (or a malformed one)
// can keep the reader busy: the steps taken before the window, and the
// occurrences taken inside it.
// (An event every five minutes fills a week with 2016 occurrences.)
constexpr int maximumStepsBeforeWindow = 5000;
constexpr int maximumOccurrencesPerRule = 2016;
// How often a long expansion looks whether the read was abandoned.
constexpr int cancellationCheckInterval = 256;

void expand(QList<EventStoreEvent> &into, icalcomponent *event, const EventStoreEvent &base,
            const DateProperty &start, const Span &span, const QSet<qint64> &moved, const QDateTime &from,
            const QDateTime &to, const Cancellation &cancelled)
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
    const QDateTime earliest = from.addSecs(-qMin<qint64>(reach, 366LL * 86400) - 86400);
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(property);
        if (rule.freq == ICAL_NO_RECURRENCE)
            continue;
        icaltimetype first = start.time;
        const qint64 step = shortStepSeconds(rule);
        // An hour before, for a clock shift: a day of steps would be tens
        // of thousands for a rule that repeats every second.
        const QDateTime earliestShort = from.addSecs(-qMin<qint64>(reach, 366LL * 86400) - 3600);
        if (step > 0 && rule.count == 0 && earliestShort > start.moment) {
            // A rule shorter than a day lands on its own steps when it
            // starts a whole number of steps later, counted in the same
            // wall-clock time its iterator steps through.
            icaltimetype late = wallTime(earliestShort, start.clock, start.time);
            late.zone = nullptr;
            icaltimetype origin = start.time;
            origin.zone = nullptr;
            const qint64 gap = qint64(icaltime_as_timet(late)) - qint64(icaltime_as_timet(origin));
            if (gap > step) {
                const qint64 shift = (gap / step) * step;
                icaltime_adjust(&first, int(shift / 86400), 0, 0, int(shift % 86400));
            }
        }
        icalrecur_iterator *iterator = icalrecur_iterator_new(rule, first);
        if (!iterator)
            continue;
        if (canStartLate(rule) && earliest > start.moment)
            icalrecur_iterator_set_start(iterator, wallTime(earliest, start.clock, start.time));
        int stepsBefore = 0;
        int inside = 0;
        for (int stepCount = 1;; ++stepCount) {
            if (stepCount % cancellationCheckInterval == 0 && cancelled())
                break;
            icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            next.zone = start.time.zone;
            const QDateTime occurrenceStart = moment(next, start.clock);
            if (occurrenceStart.isValid() && occurrenceStart >= to)
                break;
            if (occurrenceStart.isValid() && occurrenceStart >= from) {
                if (++inside > maximumOccurrencesPerRule)
                    break;
            } else if (++stepsBefore > maximumStepsBeforeWindow) {
                break;
            }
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
                                   const QDateTime &to, const Cancellation &cancelled)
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
        if (cancelled())
            return {};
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
            expand(result, event, base, start, span, moved.value(uid), from, to, cancelled);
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

namespace {

// One content line of the file as it stands: its bytes from the first
// character to the end of its last folded continuation, terminator
// included, and its name unfolded and upper-cased.
struct ContentLine
{
    qsizetype begin = 0;
    qsizetype end = 0;
    QByteArray name;
    QByteArray value;
};

QList<ContentLine> contentLines(const QByteArray &file)
{
    QList<ContentLine> lines;
    qsizetype position = 0;
    while (position < file.size()) {
        ContentLine line;
        line.begin = position;
        QByteArray unfolded;
        do {
            const qsizetype newline = file.indexOf('\n', position);
            const qsizetype next = newline < 0 ? file.size() : newline + 1;
            QByteArray physical = file.mid(position, next - position);
            while (physical.endsWith('\n') || physical.endsWith('\r'))
                physical.chop(1);
            unfolded += position == line.begin ? physical : physical.mid(1);
            position = next;
        } while (position < file.size() && (file[position] == ' ' || file[position] == '\t'));
        line.end = position;
        // The name ends at the first ";" or ":"; the value follows the
        // first ":" that is not inside a quoted parameter value.
        bool quoted = false;
        qsizetype nameEnd = -1;
        for (qsizetype i = 0; i < unfolded.size(); ++i) {
            const char c = unfolded[i];
            if (c == '"')
                quoted = !quoted;
            if (!quoted && nameEnd < 0 && (c == ';' || c == ':'))
                nameEnd = i;
            if (!quoted && c == ':') {
                line.value = unfolded.mid(i + 1);
                break;
            }
        }
        line.name = unfolded.left(nameEnd < 0 ? unfolded.size() : nameEnd).trimmed().toUpper();
        lines.append(line);
    }
    return lines;
}

QString unescapedText(const QByteArray &value)
{
    QByteArray text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            text += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            text += value[i];
        }
    }
    return QString::fromUtf8(text);
}

// A to-do of the file: where it begins and ends, and the lines of its own
// properties (not those of an alarm inside it).
struct ToDoBlock
{
    int begin = -1;
    int end = -1;
    int firstSubcomponent = -1;
    QList<int> properties;
    QString uid;
    bool isOccurrence = false;
};

QList<ToDoBlock> toDoBlocks(const QList<ContentLine> &lines)
{
    QList<ToDoBlock> blocks;
    QList<QByteArray> open;
    ToDoBlock current;
    for (int index = 0; index < lines.size(); ++index) {
        const ContentLine &line = lines[index];
        if (line.name == "BEGIN") {
            const QByteArray kind = line.value.trimmed().toUpper();
            if (kind == "VTODO" && current.begin < 0) {
                current = ToDoBlock{};
                current.begin = index;
                open.append(kind);
                continue;
            }
            if (current.begin >= 0 && current.firstSubcomponent < 0 && open.size() > 0 && open.last() == "VTODO")
                current.firstSubcomponent = index;
            open.append(kind);
            continue;
        }
        if (line.name == "END") {
            if (open.isEmpty())
                continue;
            const QByteArray kind = open.takeLast();
            if (kind == "VTODO" && current.begin >= 0 && !open.contains("VTODO")) {
                current.end = index;
                blocks.append(current);
                current = ToDoBlock{};
            }
            continue;
        }
        if (current.begin >= 0 && !open.isEmpty() && open.last() == "VTODO") {
            current.properties.append(index);
            if (line.name == "UID")
                current.uid = unescapedText(line.value);
            if (line.name == "RECURRENCE-ID")
                current.isOccurrence = true;
        }
    }
    return blocks;
}

QByteArray utcStamp(const QDateTime &when)
{
    return when.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

} // namespace

Completion withCompletion(const QByteArray &file, const std::optional<QString> &uid, bool completed,
                          const QDateTime &at)
{
    {
        // The file must be one libical reads, and the to-do must be there.
        QMutexLocker locker(&libicalLock());
        const ComponentPtr root = parse(file);
        if (!root)
            return {Completion::Outcome::unreadable, {}};
        icalcomponent *target = nullptr;
        for (icalcomponent *todo : components(root.get(), ICAL_VTODO_COMPONENT)) {
            if (icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
                continue;
            if (!uid || text(icalcomponent_get_uid(todo)) == *uid) {
                target = todo;
                break;
            }
        }
        if (!target)
            return {Completion::Outcome::unreadable, {}};
        // Completing one occurrence must not end the whole series, and a
        // series' next occurrence is for the user's calendar program to
        // work out.
        if (icalcomponent_get_first_property(target, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(target, ICAL_RDATE_PROPERTY))
            return {Completion::Outcome::repeating, {}};
    }

    // The change is made on the text itself, so that every other line
    // (properties libical does not know, values it would rewrite, the
    // file's own folding and line ends) stays exactly as it was.
    const QList<ContentLine> lines = contentLines(file);
    const QList<ToDoBlock> blocks = toDoBlocks(lines);
    const ToDoBlock *target = nullptr;
    for (const ToDoBlock &block : blocks) {
        if (!block.isOccurrence && (!uid || block.uid == *uid)) {
            target = &block;
            break;
        }
    }
    if (!target)
        return {Completion::Outcome::unreadable, {}};

    const ContentLine &endLine = lines[target->end];
    const QByteArray lineEnd = file.mid(endLine.begin, endLine.end - endLine.begin).endsWith("\r\n") ? "\r\n" : "\n";
    const QByteArray stamp = utcStamp(at);
    QList<std::pair<QByteArray, QByteArray>> wanted{
        {"STATUS", completed ? "STATUS:COMPLETED" : "STATUS:NEEDS-ACTION"},
        {"COMPLETED", completed ? "COMPLETED:" + stamp : QByteArray()},
        {"PERCENT-COMPLETE", completed ? "PERCENT-COMPLETE:100" : QByteArray()},
        {"LAST-MODIFIED", "LAST-MODIFIED:" + stamp},
        {"DTSTAMP", "DTSTAMP:" + stamp},
    };

    // Each changed property takes the place of its first line; further
    // lines of it go, and properties the to-do lacked come after its own
    // properties, before any alarm.
    QHash<int, QByteArray> replacements;
    QByteArray added;
    for (const auto &[name, replacement] : wanted) {
        bool placed = false;
        for (const int index : target->properties) {
            if (lines[index].name != name)
                continue;
            replacements.insert(index, placed || replacement.isEmpty() ? QByteArray() : replacement + lineEnd);
            placed = true;
        }
        if (!placed && !replacement.isEmpty())
            added += replacement + lineEnd;
    }
    const int insertAt = target->firstSubcomponent >= 0 ? target->firstSubcomponent : target->end;

    QByteArray result;
    result.reserve(file.size() + added.size());
    for (int index = 0; index < lines.size(); ++index) {
        if (index == insertAt)
            result += added;
        const auto replacement = replacements.constFind(index);
        if (replacement != replacements.cend())
            result += *replacement;
        else
            result += file.mid(lines[index].begin, lines[index].end - lines[index].begin);
    }
    return {Completion::Outcome::changed, result};
}

} // namespace ICalendar
