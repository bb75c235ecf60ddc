#include "ICalendar.h"

#include "ICalendarScanner.h"
#include "RecurrenceRule.h"
#include "WallClock.h"
#include "core/GraphemeText.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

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

// What libical makes of a text, or nothing. libical reports every line it
// cannot parse on standard error; a damaged component is simply read as
// far as it goes, so those reports are switched off.
ComponentPtr parse(const QByteArray &text)
{
    icalerror_set_errors_are_fatal(0);
    const ical_unknown_token_handling unknown = ical_get_unknown_token_handling_setting();
    ical_set_unknown_token_handling_setting(ICAL_ASSUME_IANA_TOKEN);
    const icalerrorstate previous = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    ComponentPtr root(icalparser_parse_string(text.constData()));
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, previous);
    ical_set_unknown_token_handling_setting(unknown);
    icalerror_clear_errno();
    return root;
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// Text from outside, cut to what is kept of it.
std::optional<QString> keptText(const char *value, int maximumLength)
{
    if (!value || !*value)
        return std::nullopt;
    // A character takes at most four bytes, and the boundary finder reads
    // all it is given: only a bounded start of the value is decoded.
    const QByteArray bytes = QByteArray::fromRawData(value, qsizetype(qstrnlen(value, size_t(maximumLength) * 4 + 4)));
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.size() <= maximumLength / 2)
        return decoded;
    return GraphemeText::firstCharacters(decoded, maximumLength);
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

// Some Windows programs save a calendar in UTF-16 with a byte order mark;
// iCalendar is UTF-8. Which of the two a file is in.
std::optional<QStringConverter::Encoding> utf16EncodingOf(const QByteArray &file)
{
    if (file.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (file.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The file as UTF-8: itself, or its UTF-16 text converted a piece at a
// time, so that the conversion costs no more than the UTF-8 copy.
QByteArray utf8Text(const QByteArray &file)
{
    const std::optional<QStringConverter::Encoding> encoding = utf16EncodingOf(file);
    if (!encoding)
        return file;
    QStringDecoder decoder(*encoding);
    constexpr qsizetype piece = 1 << 20;
    QByteArray text;
    text.reserve(file.size() / 2);
    for (qsizetype at = 2; at < file.size(); at += piece)
        text += QString(decoder(QByteArrayView(file).sliced(at, qMin(piece, file.size() - at)))).toUtf8();
    return text;
}

QString identifierOf(const QString &fileIdentifier, const QString &uid, bool fileHasSeveralUids)
{
    return fileHasSeveralUids ? fileIdentifier + u'#' + uid : fileIdentifier;
}

using Component = ICalendarScanner::Component;

bool hasSeveralUids(const ICalendarScanner &scanner, Component::Kind kind)
{
    std::optional<QByteArray> first;
    for (const Component &component : scanner.components()) {
        if (component.kind != kind)
            continue;
        if (!first)
            first = scanner.uid(component);
        else if (*first != scanner.uid(component))
            return true;
    }
    return false;
}

// The components of a kind grouped by UID in the order their UIDs first
// appear; a component without a UID is a group of its own. A large export
// holds hundreds of thousands of components: a group costs a number, and
// the grouping a few more per component.
class Groups
{
public:
    Groups(const ICalendarScanner &scanner, Component::Kind kind)
    {
        const QList<Component> &components = scanner.components();
        m_next.fill(-1, components.size());
        // The components with a UID by its hash, then by their place in the
        // file: a run of one hash holds the versions of one UID (or, rarely,
        // of a few whose hashes collide).
        std::vector<std::pair<size_t, qsizetype>> byHash;
        for (qsizetype index = 0; index < components.size(); ++index) {
            const Component &component = components[index];
            if (component.kind != kind)
                continue;
            const QByteArray uid = scanner.uid(component);
            if (uid.isEmpty())
                m_first.append(index);
            else
                byHash.emplace_back(qHash(uid), index);
        }
        std::sort(byHash.begin(), byHash.end());
        std::vector<bool> placed;
        for (std::size_t run = 0, runEnd = 0; run < byHash.size(); run = runEnd) {
            while (runEnd < byHash.size() && byHash[runEnd].first == byHash[run].first)
                ++runEnd;
            placed.assign(runEnd - run, false);
            for (std::size_t first = run; first < runEnd; ++first) {
                if (placed[first - run])
                    continue;
                const QByteArray uid = scanner.uid(components[byHash[first].second]);
                m_first.append(byHash[first].second);
                qsizetype last = byHash[first].second;
                for (std::size_t other = first + 1; other < runEnd; ++other) {
                    if (!placed[other - run] && scanner.uid(components[byHash[other].second]) == uid) {
                        placed[other - run] = true;
                        m_next[last] = byHash[other].second;
                        last = byHash[other].second;
                    }
                }
            }
        }
        std::sort(m_first.begin(), m_first.end());
    }

    qsizetype size() const { return m_first.size(); }
    // The components of a group, in the file's order.
    QList<qsizetype> at(qsizetype group) const
    {
        QList<qsizetype> indices;
        for (qsizetype index = m_first[group]; index >= 0; index = m_next[index])
            indices.append(index);
        return indices;
    }

private:
    QList<qsizetype> m_first; // per group
    QList<qsizetype> m_next;  // per component: the next one of its group, or -1
};

// The system's zones for a TZID, looked up once per name: the IANA zone of
// that very name, and the zone the name stands for otherwise. Some calendar
// programs write Windows names; others put a prefix of their own before an
// IANA name, such as libical's "/freeassociation.sourceforge.net/" (older
// versions add "Tzfile/") and Mozilla's "/mozilla.org/20070129_1/": after
// a leading "/", the name counts from the first "/" at which the rest is a
// zone the system knows. Callers hold the libical lock, which also guards
// the cache.
struct SystemZones
{
    QTimeZone named;
    QTimeZone meant;
};

// Far more zones than calendars use.
constexpr qsizetype keptZoneNames = 1024;

const SystemZones &systemZones(const QByteArray &id)
{
    static QHash<QByteArray, SystemZones> known;
    auto found = known.constFind(id);
    if (found != known.cend())
        return *found;
    // Every name a file makes up would otherwise stay for good.
    if (known.size() >= keptZoneNames)
        known.clear();
    SystemZones zones;
    if (QTimeZone::isTimeZoneIdAvailable(id))
        zones.named = QTimeZone(id);
    zones.meant = zones.named;
    if (!zones.meant.isValid()) {
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
        if (!iana.isEmpty())
            zones.meant = QTimeZone(iana);
    }
    if (!zones.meant.isValid() && id.startsWith('/')) {
        for (qsizetype slash = 0; slash >= 0 && slash + 1 < id.size(); slash = id.indexOf('/', slash + 1)) {
            const QByteArray rest = id.mid(slash + 1);
            if (QTimeZone::isTimeZoneIdAvailable(rest)) {
                zones.meant = QTimeZone(rest);
                break;
            }
        }
    }
    return *known.insert(id, zones);
}

// A zone the file defines, by name, as the calendar around a component
// holds it.
icaltimezone *zoneOfFile(icalcomponent *component, const char *tzid)
{
    if (!component || !tzid)
        return nullptr;
    icalcomponent *root = component;
    while (icalcomponent *parent = icalcomponent_get_parent(root))
        root = parent;
    return icalcomponent_get_timezone(root, tzid);
}

// The TZIDs a component's properties name.
QSet<QByteArray> tzidsOf(icalcomponent *component)
{
    QSet<QByteArray> names;
    for (icalproperty *property = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); property;
         property = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
        if (icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
            if (const char *name = icalparameter_get_tzid(tzid))
                names.insert(QByteArray(name));
        }
    }
    return names;
}

// The calendar blocks of a file as libical reads them, and the components
// read one at a time inside their block, where their TZIDs find the
// block's zones. A block's own properties are parsed once; of its zones,
// only those its components name and the system does not know by that
// name, each once, when first named: a block may hold any number of zones
// and libical parses none it is not asked for.
class Frames
{
public:
    explicit Frames(const ICalendarScanner &scanner) : m_scanner(scanner) {}

    // The block's frame with its zones of those TZIDs. Valid until a
    // component of another block is read: a file of many blocks (every
    // event in a VCALENDAR of its own) keeps a few parsed.
    icalcomponent *frame(int calendar, const QSet<QByteArray> &tzids)
    {
        QList<QByteArray> zones = newZones(frameOf(calendar), tzids);
        qsizetype size = 0;
        for (const QByteArray &zone : zones)
            size += zone.size();
        if (m_zoneBytes > 0 && m_zoneBytes + size > zoneBytes) {
            // The zones parsed so far are let go, and this block's frame
            // starts again with only what it is asked for now.
            m_frames.clear();
            m_zoneBytes = 0;
            zones = newZones(frameOf(calendar), tzids);
        }
        Frame &frame = m_frames.front();
        if (!frame.root || icalcomponent_isa(frame.root.get()) != ICAL_VCALENDAR_COMPONENT)
            return nullptr;
        for (const QByteArray &text : zones) {
            if (m_zoneBytes + text.size() > zoneBytes)
                break;
            ComponentPtr zone = parse(text);
            if (!zone || icalcomponent_isa(zone.get()) != ICAL_VTIMEZONE_COMPONENT)
                continue;
            icalcomponent_add_component(frame.root.get(), zone.release());
            frame.zoneBytes += text.size();
            m_zoneBytes += text.size();
        }
        return frame.root.get();
    }

private:
    struct Frame
    {
        int calendar = 0;
        ComponentPtr root;
        QSet<QByteArray> named; // TZIDs looked up
        qsizetype zoneBytes = 0;
    };

    // The block's frame, first in the list.
    Frame &frameOf(int calendar)
    {
        for (auto kept = m_frames.begin(); kept != m_frames.end(); ++kept) {
            if (kept->calendar == calendar) {
                m_frames.splice(m_frames.begin(), m_frames, kept);
                return m_frames.front();
            }
        }
        m_frames.push_front(Frame{calendar, parse(m_scanner.calendarText(calendar)), {}, 0});
        if (m_frames.size() > keptFrames) {
            m_zoneBytes -= m_frames.back().zoneBytes;
            m_frames.pop_back();
        }
        return m_frames.front();
    }

    // The texts of the frame's zones of those TZIDs not looked up before.
    QList<QByteArray> newZones(Frame &frame, const QSet<QByteArray> &tzids)
    {
        QList<QByteArray> texts;
        for (const QByteArray &tzid : tzids) {
            if (frame.named.contains(tzid))
                continue;
            frame.named.insert(tzid);
            // A zone the system knows by that very name is read from the
            // system's data (see clockOf): the file's copy is never asked.
            if (systemZones(tzid).named.isValid())
                continue;
            QByteArray text = m_scanner.zoneText(frame.calendar, tzid);
            if (!text.isEmpty())
                texts.append(std::move(text));
        }
        return texts;
    }

    static constexpr std::size_t keptFrames = 8;
    // The text of all the zones parsed at once: some hundred zones as
    // libical writes them, each bounded by the scanner.
    static constexpr qsizetype zoneBytes = 2 * 1024 * 1024;
    const ICalendarScanner &m_scanner;
    std::list<Frame> m_frames; // the latest first
    qsizetype m_zoneBytes = 0;
};

// A component parsed on its own and placed in its calendar block for as
// long as it is read.
class ReadComponent
{
public:
    ReadComponent(const ICalendarScanner &scanner, const Component &component, Frames &frames)
    {
        ComponentPtr root = parse(scanner.text(component));
        const icalcomponent_kind kind =
            component.kind == Component::Kind::event ? ICAL_VEVENT_COMPONENT : ICAL_VTODO_COMPONENT;
        if (!root || icalcomponent_isa(root.get()) != kind)
            return;
        m_frame = frames.frame(component.calendar, tzidsOf(root.get()));
        if (m_frame)
            icalcomponent_add_component(m_frame, root.get());
        m_component = root.release();
    }
    ~ReadComponent()
    {
        if (!m_component)
            return;
        if (m_frame)
            icalcomponent_remove_component(m_frame, m_component);
        icalcomponent_free(m_component);
    }
    ReadComponent(const ReadComponent &) = delete;
    ReadComponent &operator=(const ReadComponent &) = delete;

    icalcomponent *get() const { return m_component; }

private:
    icalcomponent *m_frame = nullptr;
    icalcomponent *m_component = nullptr;
};

// A date or date-time value: its wall-clock time and how that maps to a
// moment. A date is midnight of that day, in the system's zone.
struct DateValue
{
    bool present = false;
    bool isDate = false;
    qint64 wall = 0;
    WallClock clock = WallClock::utc();

    qint64 moment() const { return clock.moment(wall); }
};

WallClock clockOf(icalproperty *property, const icaltimetype &time)
{
    if (time.is_date)
        return WallClock::floating();
    if (icaltime_is_utc(time))
        return WallClock::utc();
    // A zone of an IANA name the system knows is read from the system's own
    // zone data, whether the file has a copy of it or not: current, and far
    // cheaper than unfolding the file's copy again for every file. Any other
    // name is only a name: the file's own definition of it counts (RFC 5545
    // 3.2.19), and the zone the name stands for only without one.
    if (icalparameter *tzid = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr) {
        const char *name = icalparameter_get_tzid(tzid);
        const SystemZones &zones = systemZones(QByteArray(name));
        if (zones.named.isValid())
            return WallClock::zoned(zones.named);
        if (icaltimezone *own = zoneOfFile(icalproperty_get_parent(property), name))
            return WallClock::fromFile(own);
        if (zones.meant.isValid())
            return WallClock::zoned(zones.meant);
    }
    if (time.zone && time.zone != icaltimezone_get_utc_timezone())
        return WallClock::fromFile(const_cast<icaltimezone *>(time.zone));
    return WallClock::floating();
}

DateValue dateValue(icalproperty *property, const icaltimetype &time)
{
    DateValue value;
    if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time))
        return value;
    const QDate day(time.year, time.month, time.day);
    if (!day.isValid())
        return value;
    value.isDate = time.is_date;
    value.wall = WallClock::wallSeconds(day, time.is_date ? 0 : time.hour, time.is_date ? 0 : time.minute,
                                        time.is_date ? 0 : qMin(time.second, 59));
    value.clock = clockOf(property, time);
    value.present = true;
    return value;
}

DateValue dateProperty(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    if (!property)
        return {};
    return dateValue(property, icalproperty_get_datetime_with_component(property, component));
}

QList<EventStoreAttendee> attendeesOf(icalcomponent *event)
{
    QList<EventStoreAttendee> attendees;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        EventStoreAttendee attendee;
        attendee.address = keptText(icalproperty_get_attendee(property), maximumShownLength).value_or(QString());
        if (icalparameter *name = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
            attendee.name = keptText(icalparameter_get_cn(name), maximumShownLength);
        attendees.append(attendee);
    }
    return attendees;
}

std::optional<QUrl> urlOf(icalcomponent *component)
{
    icalproperty *property = icalcomponent_get_first_property(component, ICAL_URL_PROPERTY);
    if (!property)
        return std::nullopt;
    const QUrl url(keptText(icalproperty_get_url(property), maximumShownLength).value_or(QString()), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

// `attendees` is how many the file names: libical is handed the first few.
EventStoreEvent eventTemplate(icalcomponent *event, const QString &identifier, qint32 attendees)
{
    EventStoreEvent result;
    result.identifier = identifier;
    result.title = keptText(icalcomponent_get_summary(event), maximumShownLength);
    result.location = keptText(icalcomponent_get_location(event), maximumShownLength);
    result.notes = keptText(icalcomponent_get_description(event), maximumNotesLength);
    result.url = urlOf(event);
    result.attendees = attendeesOf(event);
    result.attendeeCount = std::max<qsizetype>(attendees, result.attendees.size());
    return result;
}

// How long each occurrence lasts: whole days for a day-long event; for a
// timed one, nominal days (a day is the same wall-clock time on the next
// date, 23 or 25 hours across a change of the clocks) and exact seconds.
struct Span
{
    bool allDay = false;
    qint64 days = 0;
    qint64 seconds = 0;

    // The reach of an occurrence in wall seconds, a little over.
    qint64 reach() const { return days * 86400 + seconds; }
};

qint64 nominalDays(const icaldurationtype &duration)
{
    return qint64(duration.weeks) * 7 + duration.days;
}

qint64 exactSeconds(const icaldurationtype &duration)
{
    return qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 + duration.seconds;
}

// A series' length is that of its first occurrence; `repeats` says the
// event is one.
Span spanOf(icalcomponent *event, const DateValue &start, bool repeats = false)
{
    Span span;
    span.allDay = start.isDate;
    const DateValue end = dateProperty(event, ICAL_DTEND_PROPERTY);
    if (end.present) {
        if (span.allDay) {
            span.days = qMax<qint64>(1, WallClock::dayNumber(WallClock::dayOf(end.wall))
                                            - WallClock::dayNumber(WallClock::dayOf(start.wall)));
        } else if (repeats && start.clock.wall(start.moment()) != start.wall) {
            // The series starts at a time the clocks skip: its first
            // occurrence starts later on the wall but is no shorter, and
            // the series lasts as long as its start and end are apart on
            // the wall, as every other occurrence does.
            span.seconds = qMax<qint64>(0, start.clock.wall(end.moment()) - start.wall);
        } else {
            span.seconds = qMax<qint64>(0, end.moment() - start.moment());
        }
        return span;
    }
    if (icalproperty *property = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(property);
        if (duration.is_neg)
            return span.allDay ? Span{true, 1, 0} : span;
        if (span.allDay) {
            span.days = qMax<qint64>(1, nominalDays(duration) + exactSeconds(duration) / 86400);
        } else {
            span.days = qMin<qint64>(nominalDays(duration), 36600);
            span.seconds = exactSeconds(duration);
        }
        return span;
    }
    if (span.allDay)
        span.days = 1;
    return span;
}

bool overlaps(qint64 start, qint64 end, qint64 from, qint64 to)
{
    if (start >= to)
        return false;
    // An event without length counts when it starts inside the window.
    if (start == end)
        return start >= from;
    return end > from;
}

QDateTime dateTimeOf(qint64 moment)
{
    return QDateTime::fromSecsSinceEpoch(moment, QTimeZone::utc());
}

// One occurrence as it is to be given: its start in wall-clock time and as
// a moment, its length, and the component that says what it is.
struct Occurrence
{
    qint64 wall = 0;
    qint64 moment = 0;
    WallClock *clock = nullptr;
    Span span;
    const EventStoreEvent *details = nullptr;
};

// Where occurrences go: the window and the budget.
class Collector
{
public:
    Collector(qint64 from, qint64 to, CalendarReadBudget &budget) : m_from(from), m_to(to), m_budget(budget) {}

    qint64 from() const { return m_from; }
    qint64 to() const { return m_to; }
    CalendarReadBudget &budget() { return m_budget; }

    enum class Outcome {
        added,
        outside, // not in the window
        refused, // no budget left for more of this event
        full,    // no budget left for any occurrence
    };
    // eventCount counts the occurrences of the event given so far.
    Outcome add(QList<EventStoreEvent> &into, const Occurrence &occurrence, qint64 &eventCount)
    {
        qint64 end = 0;
        QDateTime start;
        QDateTime finish;
        if (occurrence.span.allDay) {
            const QDate day = WallClock::dayOf(occurrence.wall);
            start = day.startOfDay();
            finish = day.addDays(occurrence.span.days).startOfDay();
            if (!start.isValid() || !finish.isValid())
                return Outcome::outside;
            end = finish.toSecsSinceEpoch();
            if (!overlaps(start.toSecsSinceEpoch(), end, m_from, m_to))
                return Outcome::outside;
        } else {
            end = occurrence.span.days == 0
                ? occurrence.moment + occurrence.span.seconds
                : occurrence.clock->moment(occurrence.wall + occurrence.span.days * 86400) + occurrence.span.seconds;
            end = std::max(end, occurrence.moment);
            if (!overlaps(occurrence.moment, end, m_from, m_to))
                return Outcome::outside;
            start = dateTimeOf(occurrence.moment);
            finish = dateTimeOf(end);
        }
        if (eventCount < CalendarReadBudget::firstOccurrencesKept && m_budget.reserve > 0) {
            --m_budget.reserve;
        } else if (m_budget.occurrences > 0) {
            --m_budget.occurrences;
        } else {
            m_budget.tooMany = true;
            return m_budget.reserve > 0 ? Outcome::refused : Outcome::full;
        }
        EventStoreEvent event = *occurrence.details;
        event.startDate = start;
        event.endDate = finish;
        event.isAllDay = occurrence.span.allDay;
        into.append(std::move(event));
        ++eventCount;
        return Outcome::added;
    }

private:
    qint64 m_from;
    qint64 m_to;
    CalendarReadBudget &m_budget;
};

// A moved occurrence that moves every later one with it (RANGE=THISANDFUTURE):
// from the occurrence it replaces on, starts shift as it did and the
// occurrences take its length and details.
struct MovedSeries
{
    qint64 from = 0;  // the moment of the occurrence it replaces
    qint64 start = 0; // its own start
    Span span;
    EventStoreEvent details;
    qint64 shift = 0; // in the master's wall-clock time, set with the master
};

// What the moved occurrences of an event say about its series.
struct Moves
{
    QSet<qint64> replaced;
    QList<MovedSeries> series; // by `from`
};

// Moments (and, for day exceptions, days) that a repeating event skips.
struct Exclusions
{
    QSet<qint64> moments;
    QSet<qint64> days;
};

Exclusions exclusionsOf(icalcomponent *event)
{
    Exclusions exclusions;
    for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const DateValue value = dateValue(property, icalproperty_get_datetime_with_component(property, event));
        if (!value.present)
            continue;
        if (value.isDate)
            exclusions.days.insert(WallClock::dayNumber(WallClock::dayOf(value.wall)));
        else
            exclusions.moments.insert(value.moment());
    }
    return exclusions;
}

// The last moment a rule allows, in the wall-clock time of the event's
// start: a date counts whole.
std::optional<qint64> untilOf(const icalrecurrencetype &rule, const DateValue &start)
{
    const icaltimetype until = rule.until;
    if (icaltime_is_null_time(until))
        return std::nullopt;
    const QDate day(until.year, until.month, until.day);
    if (!day.isValid())
        return std::nullopt;
    if (until.is_date)
        return WallClock::wallSeconds(day, 23, 59, 59);
    const qint64 wall = WallClock::wallSeconds(day, until.hour, until.minute, qMin(until.second, 59));
    if (icaltime_is_utc(until) || until.zone == icaltimezone_get_utc_timezone())
        return start.clock.wall(wall);
    return wall;
}

// How often a long expansion looks whether the read was abandoned.
constexpr int cancellationCheckInterval = 256;
// A moved series shifts its occurrences by at most this much (a year).
constexpr qint64 maximumShift = 366LL * 86400;
// Clock changes move wall-clock times against moments by a few hours.
constexpr qint64 clockSlack = 3 * 3600;

class EventReader
{
public:
    EventReader(QList<EventStoreEvent> &into, Collector &collector, const Cancellation &cancelled)
        : m_into(into), m_collector(collector), m_cancelled(cancelled)
    {
    }

    bool cancelled() const { return m_wasCancelled; }
    bool full() const { return m_full; }
    qint64 lastEnd() const { return m_lastEnd; }

    // A moved occurrence: given as it stands, and noted for its series.
    void readMoved(icalcomponent *event, const EventStoreEvent &details, Moves &moves)
    {
        const DateValue replaced = dateProperty(event, ICAL_RECURRENCEID_PROPERTY);
        if (!replaced.present)
            return;
        moves.replaced.insert(replaced.moment());
        const DateValue start = dateProperty(event, ICAL_DTSTART_PROPERTY);
        if (!start.present)
            return;
        const Span span = spanOf(event, start);
        WallClock clock = start.clock;
        Occurrence occurrence{start.wall, start.moment(), &clock, span, &details};
        noteEnd(occurrence);
        qint64 count = 0;
        if (!m_full && m_collector.add(m_into, occurrence, count) == Collector::Outcome::full)
            m_full = true;
        icalproperty *property = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
        icalparameter *range = property ? icalproperty_get_first_parameter(property, ICAL_RANGE_PARAMETER) : nullptr;
        if (range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE)
            moves.series.append(MovedSeries{replaced.moment(), start.moment(), span, details, 0});
    }

    void readMaster(icalcomponent *event, const EventStoreEvent &details, Moves moves)
    {
        const DateValue start = dateProperty(event, ICAL_DTSTART_PROPERTY);
        if (!start.present)
            return;
        m_clock = start.clock;
        m_details = &details;
        const bool repeats = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        m_span = spanOf(event, start, repeats);
        m_exclusions = exclusionsOf(event);
        std::sort(moves.series.begin(), moves.series.end(),
                  [](const MovedSeries &a, const MovedSeries &b) { return a.from < b.from; });
        qint64 widest = 0;
        for (MovedSeries &series : moves.series) {
            const qint64 shift = m_clock.wall(series.start) - m_clock.wall(series.from);
            series.shift = qBound(-maximumShift, shift, maximumShift);
            widest = std::max(widest, std::abs(series.shift));
        }
        m_moves = std::move(moves);
        m_seen.clear();
        m_eventCount = 0;
        m_eventRefused = false;

        consider(start.wall, start.moment(), m_span);
        if (!repeats)
            return;

        // Occurrences that can still overlap the window start at most one
        // length before it (a day of a length may be an hour longer).
        const qint64 reach = std::min<qint64>(m_span.reach() + (m_span.days > 0 ? 3600 : 0), maximumShift) + widest;
        const auto [from, to] = m_clock.wallRange(m_collector.from() - reach, m_collector.to() + widest);
        m_windowStart = m_collector.from() - reach;
        bool endless = false;
        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype value = icalproperty_get_rrule(property);
            const std::optional<qint64> until = untilOf(value, start);
            const std::optional<RecurrenceRule> rule = RecurrenceRule::from(value, start.wall, until);
            if (!rule)
                continue;
            // (A count is not worked out unless a window needs it.)
            if (until)
                m_lastEnd = std::max(m_lastEnd, m_clock.moment(*until) + m_span.reach() + widest + clockSlack);
            else
                endless = true;
            expand(*rule, from, to);
            if (m_full || m_wasCancelled)
                return;
            if (m_eventRefused)
                break;
        }
        if (endless)
            m_lastEnd = std::numeric_limits<qint64>::max();

        for (icalproperty *property = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); property;
             property = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            readExtraDate(property, event);
            if (m_full || m_eventRefused)
                return;
        }
    }

private:
    void noteEnd(const Occurrence &occurrence)
    {
        const qint64 end = occurrence.span.allDay
            ? occurrence.moment + occurrence.span.days * 86400 + clockSlack
            : occurrence.moment + occurrence.span.reach() + clockSlack;
        m_lastEnd = std::max(m_lastEnd, end);
    }

    void expand(const RecurrenceRule &rule, qint64 from, qint64 to)
    {
        CalendarReadBudget &budget = m_collector.budget();
        qint64 work = std::min(budget.work, CalendarReadBudget::workPerRule);
        const qint64 available = work;
        qint64 inWindow = 0;
        int calls = 0;
        const RecurrenceRule::Outcome outcome = rule.expand(from, to, work, [&](qint64 wall) {
            // A day-long event lasts the day, whatever times a rule gives it.
            if (m_span.allDay)
                wall -= ((wall % 86400) + 86400) % 86400;
            if (++calls % cancellationCheckInterval == 0 && m_cancelled()) {
                m_wasCancelled = true;
                return false;
            }
            // Each rule gives a bounded number of occurrences in the window,
            // those another rule of the event gave already included.
            const qint64 moment = m_clock.moment(wall);
            if (moment >= m_windowStart && ++inWindow > CalendarReadBudget::occurrencesPerRule) {
                budget.leftOut = true;
                return false;
            }
            consider(wall, moment, m_span);
            return !m_full && !m_eventRefused;
        });
        budget.work -= available - std::max<qint64>(work, 0);
        if (outcome == RecurrenceRule::Outcome::outOfWork)
            budget.leftOut = true;
    }

    void readExtraDate(icalproperty *property, icalcomponent *event)
    {
        // Each extra date is read in its own zone (or as UTC); a period
        // brings its own length.
        const icaldatetimeperiodtype value = icalproperty_get_rdate(property);
        const bool isPeriod = icaltime_is_null_time(value.time);
        icaltimetype time = isPeriod ? value.period.start : value.time;
        if (icaltime_is_null_time(time))
            return;
        icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
        const bool isUtc = icaltime_is_utc(time);
        if (tzid && !isUtc)
            time.zone = zoneOfFile(event, icalparameter_get_tzid(tzid));
        DateValue start = dateValue(property, time);
        if (!start.present)
            return;
        // A floating value beside a zoned start is read in the start's zone.
        if (!start.isDate && !tzid && !isUtc)
            start.clock = m_clock;
        Span span = m_span;
        if (start.isDate != m_span.allDay)
            span = start.isDate ? Span{true, 1, 0} : Span{};
        if (isPeriod && !start.isDate) {
            if (!icaltime_is_null_time(value.period.end)) {
                icaltimetype endTime = value.period.end;
                endTime.zone = time.zone;
                DateValue end = dateValue(property, endTime);
                if (end.present && !end.isDate && !tzid && !icaltime_is_utc(endTime))
                    end.clock = start.clock;
                if (end.present)
                    span = Span{false, 0, qMax<qint64>(0, end.moment() - start.moment())};
            } else if (!value.period.duration.is_neg) {
                span = Span{false, std::min<qint64>(nominalDays(value.period.duration), 36600),
                            exactSeconds(value.period.duration)};
            }
        }
        const qint64 moment = start.moment();
        consider(start.isDate ? start.wall : m_clock.wall(moment), moment, span);
    }

    // One occurrence of the series as its rule or dates give it: skipped
    // when excluded or moved, shifted when a moved series covers it.
    void consider(qint64 wall, qint64 moment, const Span &span)
    {
        if (m_full || m_eventRefused)
            return;
        if (m_seen.contains(moment))
            return;
        m_seen.insert(moment);
        if (m_moves.replaced.contains(moment) || m_exclusions.moments.contains(moment)
            || m_exclusions.days.contains(WallClock::dayNumber(WallClock::dayOf(wall))))
            return;
        Occurrence occurrence{wall, moment, &m_clock, span, m_details};
        for (auto series = m_moves.series.crbegin(); series != m_moves.series.crend(); ++series) {
            if (series->from <= moment) {
                occurrence.wall = wall + series->shift;
                occurrence.moment = m_clock.moment(occurrence.wall);
                occurrence.span = series->span;
                occurrence.details = &series->details;
                break;
            }
        }
        noteEnd(occurrence);
        switch (m_collector.add(m_into, occurrence, m_eventCount)) {
        case Collector::Outcome::full: m_full = true; break;
        case Collector::Outcome::refused: m_eventRefused = true; break;
        case Collector::Outcome::added:
        case Collector::Outcome::outside: break;
        }
    }

    QList<EventStoreEvent> &m_into;
    Collector &m_collector;
    const Cancellation &m_cancelled;
    bool m_wasCancelled = false;
    bool m_full = false;
    // The occurrences of the event being read so far, and whether it may
    // have no more.
    qint64 m_eventCount = 0;
    bool m_eventRefused = false;
    qint64 m_lastEnd = std::numeric_limits<qint64>::min();

    WallClock m_clock = WallClock::utc();
    // The earliest start an occurrence overlapping the window can have.
    qint64 m_windowStart = 0;
    const EventStoreEvent *m_details = nullptr;
    Span m_span;
    Exclusions m_exclusions;
    Moves m_moves;
    QSet<qint64> m_seen;
};

} // namespace

Occurrences occurrences(const QByteArray &file, const QString &fileIdentifier, const QDateTime &from,
                        const QDateTime &to, CalendarReadBudget &budget, const Cancellation &cancelled)
{
    Occurrences result;
    const ICalendarScanner scanner(utf8Text(file));
    result.skippedLines = scanner.skippedLines();
    const bool severalUids = hasSeveralUids(scanner, Component::Kind::event);
    const QList<Component> &components = scanner.components();
    Collector collector(from.toSecsSinceEpoch(), to.toSecsSinceEpoch(), budget);
    EventReader reader(result.events, collector, cancelled);

    QMutexLocker locker(&libicalLock());
    Frames frames(scanner);
    const Groups groups(scanner, Component::Kind::event);
    for (qsizetype n = 0; n < groups.size(); ++n) {
        const QList<qsizetype> group = groups.at(n);
        if (cancelled())
            return {};
        // Of several versions of the event, or of one moved occurrence,
        // the latest counts.
        std::optional<qsizetype> master;
        QList<qsizetype> moved;
        QHash<QByteArray, qsizetype> movedByOccurrence;
        for (const qsizetype index : group) {
            const Component &component = components[index];
            if (!component.isOccurrence()) {
                if (!master || scanner.supersedes(component, components[*master]))
                    master = index;
                continue;
            }
            const QByteArray recurrenceId = scanner.recurrenceId(component);
            const auto known = movedByOccurrence.constFind(recurrenceId);
            if (known == movedByOccurrence.cend()) {
                movedByOccurrence.insert(recurrenceId, moved.size());
                moved.append(index);
            } else if (scanner.supersedes(component, components[moved[*known]])) {
                moved[*known] = index;
            }
        }

        const QString uid = unescapedText(scanner.uid(components[group.first()]));
        const QString identifier = identifierOf(fileIdentifier, uid, severalUids);
        // The moved occurrences first, for what they say about the series;
        // they are given after it, in the file's order.
        QList<EventStoreEvent> movedEvents;
        Collector movedCollector(collector.from(), collector.to(), budget);
        EventReader movedReader(movedEvents, movedCollector, cancelled);
        std::list<EventStoreEvent> movedDetails; // stable addresses
        Moves moves;
        for (const qsizetype index : moved) {
            const ReadComponent event(scanner, components[index], frames);
            if (!event.get())
                continue;
            movedDetails.push_back(eventTemplate(event.get(), identifier, components[index].attendees));
            movedReader.readMoved(event.get(), movedDetails.back(), moves);
        }
        if (master) {
            const ReadComponent event(scanner, components[*master], frames);
            if (event.get()) {
                const EventStoreEvent details = eventTemplate(event.get(), identifier, components[*master].attendees);
                reader.readMaster(event.get(), details, moves);
            }
        }
        if (reader.cancelled())
            return {};
        result.events += movedEvents;
        result.lastEnd = std::max({result.lastEnd, reader.lastEnd(), movedReader.lastEnd()});
        if (reader.full() || movedReader.full()) {
            // The read is full: what the file holds beyond is not known.
            result.lastEnd = std::numeric_limits<qint64>::max();
            break;
        }
    }
    return result;
}

bool mayHoldToDos(const QByteArray &file)
{
    return utf16EncodingOf(file) || file.contains("BEGIN:VTODO");
}

QList<EventStoreReminder> reminders(const QByteArray &file, const QString &fileIdentifier)
{
    const ICalendarScanner scanner(utf8Text(file));
    const bool severalUids = hasSeveralUids(scanner, Component::Kind::toDo);
    const QList<Component> &components = scanner.components();
    QList<EventStoreReminder> result;
    QMutexLocker locker(&libicalLock());
    Frames frames(scanner);
    const Groups groups(scanner, Component::Kind::toDo);
    for (qsizetype n = 0; n < groups.size(); ++n) {
        const QList<qsizetype> group = groups.at(n);
        // A changed occurrence of a repeating to-do is not a reminder of
        // its own; of several versions of one, the latest counts.
        std::optional<qsizetype> chosen;
        for (const qsizetype index : group) {
            const Component &component = components[index];
            if (!component.isOccurrence() && (!chosen || scanner.supersedes(component, components[*chosen])))
                chosen = index;
        }
        if (!chosen)
            continue;
        const ReadComponent todo(scanner, components[*chosen], frames);
        if (!todo.get())
            continue;
        EventStoreReminder reminder;
        const QString uid = text(icalcomponent_get_uid(todo.get()));
        reminder.identifier = identifierOf(fileIdentifier, unescapedText(scanner.uid(components[*chosen])), severalUids);
        if (!uid.isEmpty())
            reminder.externalIdentifier = uid;
        reminder.title = keptText(icalcomponent_get_summary(todo.get()), maximumShownLength);
        reminder.notes = keptText(icalcomponent_get_description(todo.get()), maximumShownLength);
        const DateValue due = dateProperty(todo.get(), ICAL_DUE_PROPERTY);
        if (due.present) {
            reminder.dueDate = due.isDate ? WallClock::dayOf(due.wall).startOfDay() : dateTimeOf(due.moment());
            reminder.dueHasTime = !due.isDate;
        }
        if (icalproperty *priority = icalcomponent_get_first_property(todo.get(), ICAL_PRIORITY_PROPERTY))
            reminder.priority = qBound(0, icalproperty_get_priority(priority), 9);
        reminder.url = urlOf(todo.get());
        const icalproperty_status status = icalcomponent_get_status(todo.get());
        reminder.isCompleted = status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED
            || icalcomponent_get_first_property(todo.get(), ICAL_COMPLETED_PROPERTY);
        reminder.repeats = icalcomponent_get_first_property(todo.get(), ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(todo.get(), ICAL_RDATE_PROPERTY);
        for (icalproperty *property = icalcomponent_get_first_property(todo.get(), ICAL_X_PROPERTY); property;
             property = icalcomponent_get_next_property(todo.get(), ICAL_X_PROPERTY)) {
            if (qstricmp(icalproperty_get_x_name(property), flagPropertyName) == 0)
                reminder.isFlagged = qstricmp(icalproperty_get_x(property), "TRUE") == 0;
        }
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
    if (reminder.isFlagged) {
        icalproperty *flag = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(flag, flagPropertyName);
        icalcomponent_add_property(todo, flag);
    }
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

Completion withCompletion(const QByteArray &written, const std::optional<QString> &uid, bool completed,
                          const QDateTime &at)
{
    // A UTF-16 file is changed as UTF-8 and written back as it was.
    const std::optional<QStringConverter::Encoding> encoding = utf16EncodingOf(written);
    const QByteArray file = utf8Text(written);
    // The to-do: of several versions of it, the latest, as it is read.
    const ICalendarScanner scanner(file);
    const QList<Component> &components = scanner.components();
    std::optional<qsizetype> chosen;
    std::optional<QString> wantedUid = uid;
    for (qsizetype index = 0; index < components.size(); ++index) {
        const Component &component = components[index];
        if (component.kind != Component::Kind::toDo || component.isOccurrence())
            continue;
        if (!wantedUid)
            wantedUid = unescapedText(scanner.uid(component));
        if (unescapedText(scanner.uid(component)) != *wantedUid)
            continue;
        if (!chosen || scanner.supersedes(component, components[*chosen]))
            chosen = index;
    }
    if (!chosen || !scanner.isWellFormed(components[*chosen]))
        return {Completion::Outcome::unreadable, {}};
    const Component &target = components[*chosen];
    {
        // It must be one libical reads.
        QMutexLocker locker(&libicalLock());
        Frames frames(scanner);
        const ReadComponent todo(scanner, target, frames);
        if (!todo.get())
            return {Completion::Outcome::unreadable, {}};
        // Completing one occurrence must not end the whole series, and a
        // series' next occurrence is for the user's calendar program to
        // work out.
        if (icalcomponent_get_first_property(todo.get(), ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(todo.get(), ICAL_RDATE_PROPERTY))
            return {Completion::Outcome::repeating, {}};
    }

    // The change is made on the text itself, so that every other line
    // (properties libical does not know, values it would rewrite, the
    // file's own folding and line ends) stays exactly as it was.
    const QByteArray todoText = file.mid(target.begin, target.end - target.begin);
    const QList<ContentLine> lines = contentLines(todoText);
    const QList<ToDoBlock> blocks = toDoBlocks(lines);
    if (blocks.size() != 1)
        return {Completion::Outcome::unreadable, {}};
    const ToDoBlock &block = blocks.first();

    const ContentLine &endLine = lines[block.end];
    const QByteArray lineEnd =
        todoText.mid(endLine.begin, endLine.end - endLine.begin).endsWith("\r\n") ? "\r\n" : "\n";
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
        for (const int index : block.properties) {
            if (lines[index].name != name)
                continue;
            replacements.insert(index, placed || replacement.isEmpty() ? QByteArray() : replacement + lineEnd);
            placed = true;
        }
        if (!placed && !replacement.isEmpty())
            added += replacement + lineEnd;
    }
    const int insertAt = block.firstSubcomponent >= 0 ? block.firstSubcomponent : block.end;

    QByteArray result;
    result.reserve(file.size() + added.size());
    result += file.left(target.begin);
    for (int index = 0; index < lines.size(); ++index) {
        if (index == insertAt)
            result += added;
        const auto replacement = replacements.constFind(index);
        if (replacement != replacements.cend())
            result += *replacement;
        else
            result += todoText.mid(lines[index].begin, lines[index].end - lines[index].begin);
    }
    result += file.mid(target.end);
    if (encoding) {
        QStringEncoder encoder(*encoding, QStringConverter::Flag::WriteBom);
        result = encoder(QString::fromUtf8(result));
    }
    return {Completion::Outcome::changed, result};
}

} // namespace ICalendar
