#include "ICalendarScanner.h"

#include "ICalendar.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

// One content line: its bytes from the first character to the end of its
// last folded continuation, terminator included.
struct Line
{
    qsizetype begin = 0;
    qsizetype end = 0;
    bool folded = false;
};

// The line that starts at position.
Line lineAt(const QByteArray &file, qsizetype position)
{
    Line line;
    line.begin = position;
    const qsizetype size = file.size();
    const char *data = file.constData();
    do {
        const void *newline = memchr(data + position, '\n', size_t(size - position));
        position = newline ? static_cast<const char *>(newline) - data + 1 : size;
        if (position < size && (data[position] == ' ' || data[position] == '\t'))
            line.folded = true;
        else
            break;
    } while (true);
    line.end = position;
    return line;
}

// The line's text with folding undone and its terminator dropped: the
// file's own bytes, unless the line is folded and the text had to be put
// together in `storage`.
QByteArrayView unfolded(const QByteArray &file, const Line &line, QByteArray &storage)
{
    QByteArrayView text(file.constData() + line.begin, line.end - line.begin);
    if (line.folded) {
        storage = text.toByteArray();
        storage.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
        text = storage;
    }
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

bool startsWithName(const QByteArray &file, qsizetype position, const char *name, qsizetype length)
{
    if (file.size() - position < length + 1)
        return false;
    if (qstrnicmp(file.constData() + position, name, size_t(length)) != 0)
        return false;
    const char next = file[position + length];
    return next == ':' || next == ';';
}

struct Property
{
    QByteArrayView name;
    QByteArrayView parameters; // from the first ";" to the ":" that ends them
    QByteArrayView value;

    bool is(const char *wanted) const { return name.compare(wanted, Qt::CaseInsensitive) == 0; }
};

Property propertyOf(QByteArrayView text)
{
    Property property;
    bool quoted = false;
    qsizetype nameEnd = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (nameEnd < 0 && (c == ';' || c == ':'))
            nameEnd = i;
        if (c == ':') {
            property.name = text.first(nameEnd).trimmed();
            property.parameters = text.sliced(nameEnd, i - nameEnd);
            property.value = text.sliced(i + 1).trimmed();
            return property;
        }
    }
    property.name = text.trimmed();
    return property;
}

// A parameter's value, unquoted; empty when absent.
QByteArray parameter(QByteArrayView parameters, const QByteArray &name)
{
    for (const QByteArray &part : parameters.toByteArray().split(';')) {
        const qsizetype equals = part.indexOf('=');
        if (equals > 0 && part.left(equals).trimmed().toUpper() == name) {
            QByteArray value = part.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

const QByteArray lineEnd = "\r\n";

// The calendar properties a frame keeps: how its text is to be read, and
// the name and zone a calendar program gave the calendar. No other line
// among a calendar's own properties changes how its components read.
struct FrameProperty
{
    const char *name;
    qsizetype length;
};
constexpr FrameProperty frameProperties[] = {
    {"VERSION", 7}, {"CALSCALE", 8}, {"METHOD", 6}, {"X-WR-TIMEZONE", 13}, {"X-WR-CALNAME", 12},
};

// The kinds that stand directly in a calendar, or are the calendar.
bool isOutermost(const QByteArray &kind)
{
    return kind == "VCALENDAR" || kind == "VEVENT" || kind == "VTODO" || kind == "VJOURNAL" || kind == "VFREEBUSY"
        || kind == "VTIMEZONE";
}

// The name of the property a line holds: up to its first ";" or ":".
QByteArrayView nameOf(QByteArrayView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ';' && text[end] != ':')
        ++end;
    return text.first(end).trimmed();
}

bool isNamed(QByteArrayView name, std::string_view wanted)
{
    return name.size() == qsizetype(wanted.size()) && qstrnicmp(name.data(), wanted.data(), wanted.size()) == 0;
}

// The properties of an event, a to-do or a zone that are read once (the
// first of each counts): kept wherever they stand.
constexpr std::string_view singleProperties[] = {
    "UID",     "RECURRENCE-ID", "SEQUENCE",  "DTSTAMP",          "DTSTART",       "DTEND",
    "DURATION", "DUE",          "SUMMARY",   "LOCATION",         "DESCRIPTION",   "URL",
    "STATUS",  "COMPLETED",     "PRIORITY",  "PERCENT-COMPLETE", "LAST-MODIFIED", "TZID",
    ICalendar::flagPropertyName,
};
static_assert(std::size(singleProperties) <= 32);

enum class LineKind : quint8 { single, attendee, exceptionDate, extraDate, rule, other };

struct Classified
{
    LineKind kind = LineKind::other;
    int single = -1; // in singleProperties
};

Classified classify(QByteArrayView name)
{
    for (int index = 0; index < int(std::size(singleProperties)); ++index) {
        if (isNamed(name, singleProperties[index]))
            return {LineKind::single, index};
    }
    if (isNamed(name, "ATTENDEE"))
        return {LineKind::attendee};
    if (isNamed(name, "EXDATE"))
        return {LineKind::exceptionDate};
    if (isNamed(name, "RDATE"))
        return {LineKind::extraDate};
    if (isNamed(name, "RRULE") || isNamed(name, "EXRULE"))
        return {LineKind::rule};
    return {};
}

} // namespace

ICalendarScanner::ICalendarScanner(const QByteArray &file) : m_file(file)
{
    // Where a line is left out is kept in four bytes; no calendar file
    // comes near that size.
    if (quint64(m_file.size()) <= std::numeric_limits<quint32>::max())
        scan();
}

void ICalendarScanner::scan()
{
    QList<QByteArray> open; // kinds, outermost first
    int calendar = -1;
    // Which of the frame properties the block has given, and the TZIDs of
    // its zones kept.
    unsigned keptProperties = 0;
    QSet<QByteArray> zoneNames;
    QHash<QByteArray, qint32> closings;
    int componentDepth = 0; // depth of the open component, 0 when none
    // The open component is a zone: read as a component is, kept for the
    // block's frame.
    bool zone = false;
    Component current;
    Component::Text zoneName;
    Edits currentEdits;
    // What the open component has kept of each kind, and of the component
    // inside it being read.
    struct Kept
    {
        quint32 singles = 0;
        qsizetype exceptionDates = 0;
        qsizetype extraDates = 0;
        qsizetype rules = 0;
        qsizetype others = 0;
        qsizetype parts = 0;
        qsizetype partLines = 0;
        QSet<size_t> dates;
    } kept;
    // From this index in `open` on, a component inside the open one is
    // left out whole; -1 for none.
    qsizetype leftOutFrom = -1;
    auto startComponent = [&](const QByteArray &kind, qsizetype begin, int depth) {
        current = Component{};
        current.kind = kind == "VEVENT" ? Component::Kind::event : Component::Kind::toDo;
        current.begin = quint32(begin);
        current.calendar = calendar;
        currentEdits = Edits{};
        currentEdits.firstLeftOut = quint32(m_leftOut.size());
        componentDepth = depth;
        zone = kind == "VTIMEZONE";
        zoneName = {};
        kept.singles = 0;
        kept.exceptionDates = kept.extraDates = kept.rules = kept.others = kept.parts = kept.partLines = 0;
        kept.dates.clear();
        leftOutFrom = -1;
    };
    // The open component ends, the inner components it still holds from
    // the open list's index `inner` on closed at `closedAt`.
    auto endComponent = [&](qsizetype end, qsizetype inner, qsizetype closedAt) {
        // A file without a last line end gets one before what closes it.
        QByteArray closing = closedAt == m_file.size() && !m_file.endsWith('\n') ? lineEnd : QByteArray();
        for (qsizetype index = open.size() - 1; index >= inner; --index) {
            // (What was left out whole had its BEGIN line left out too.)
            if (leftOutFrom < 0 || index < leftOutFrom)
                closing += "END:" + open[index] + lineEnd;
        }
        if (!zone && closing.size() > 4 && closedAt == end && currentEdits.leftOut <= 1
            && QByteArrayView(closing).sliced(4).chopped(2) == open[componentDepth - 1]) {
            // What a misspelt END leaves, in most damaged exports in every
            // component: its line left out (or none) and the component's
            // own END added at its end. Said in the component itself.
            const qint64 at = currentEdits.leftOut == 1 ? m_leftOut.last() : end - current.begin;
            if (at <= qint64(std::numeric_limits<qint32>::max()) - 2) {
                m_leftOut.resize(currentEdits.firstLeftOut);
                current.edits = qint32(-2 - at);
                current.end = quint32(end);
                componentDepth = 0;
                leftOutFrom = -1;
                m_components.append(current);
                return;
            }
        }
        if (!closing.isEmpty()) {
            currentEdits.closedAt = quint32(closedAt - current.begin);
            auto known = closings.constFind(closing);
            if (known == closings.cend()) {
                known = closings.insert(closing, qint32(m_closings.size()));
                m_closings.append(closing);
            }
            currentEdits.closing = *known;
        }
        current.end = quint32(end);
        componentDepth = 0;
        leftOutFrom = -1;
        if (zone) {
            // A zone is looked up by its TZID: one without, a second one of
            // a TZID and those past the bound are never read.
            const QByteArray name = textAt(current.begin, zoneName);
            if (name.isEmpty() || zoneNames.contains(name) || zoneNames.size() >= maximumZones) {
                m_leftOut.resize(currentEdits.firstLeftOut);
                return;
            }
            zoneNames.insert(QByteArray(name.constData(), name.size()));
        }
        if (currentEdits.leftOut > 0 || currentEdits.closing >= 0) {
            current.edits = qint32(m_edits.size());
            m_edits.append(currentEdits);
        }
        if (zone)
            m_zones.append(Zone{Part{calendar, quint32(current.begin), quint32(current.end), current.edits}, zoneName});
        else
            m_components.append(current);
    };
    // A line of the open component left out of what is read: a malformed
    // one (closing nothing, nested too deep) is counted.
    auto leaveOut = [&](const Line &line, bool malformed) {
        if (malformed)
            ++m_skippedLines;
        if (componentDepth > 0) {
            m_leftOut.append(quint32(line.begin - current.begin));
            ++currentEdits.leftOut;
            if (malformed)
                currentEdits.malformed = 1;
        }
    };
    // Whether a line inside a component of the open one is kept: the first
    // so many of those components, and the first so many lines of each.
    auto keepsPartLine = [&](bool beginsPart) {
        if (beginsPart) {
            kept.partLines = 0;
            if (++kept.parts > maximumParts)
                return false;
        }
        return ++kept.partLines <= maximumPartLines;
    };
    // A value of the open component's line: where it stands in the file,
    // or, when the line is folded, a copy of it.
    auto valueAt = [&](QByteArrayView value, const Line &line) {
        Component::Text text;
        // (An empty view need not point into the line at all.)
        if (value.isEmpty())
            return text;
        text.size = qint32(qMin<qsizetype>(value.size(), std::numeric_limits<qint32>::max()));
        text.own = line.folded;
        if (line.folded) {
            text.at = quint32(m_texts.size());
            m_texts.append(value.first(text.size));
        } else {
            text.at = quint32(value.data() - m_file.constData() - current.begin);
        }
        return text;
    };
    // Whether a property of the open component itself is kept: the first
    // of each property read once, and of the others the first so many
    // (each EXDATE and RDATE line once).
    auto keepsProperty = [&](const Classified &classified, QByteArrayView text) {
        switch (classified.kind) {
        case LineKind::single: {
            const quint32 bit = 1U << classified.single;
            if (kept.singles & bit)
                return false;
            kept.singles |= bit;
            return true;
        }
        case LineKind::attendee: return ++current.attendees <= maximumAttendees;
        case LineKind::exceptionDate:
        case LineKind::extraDate: {
            qsizetype &count = classified.kind == LineKind::exceptionDate ? kept.exceptionDates : kept.extraDates;
            if (count >= maximumDateLines)
                return false;
            const size_t hash = qHash(text, size_t(classified.kind));
            if (kept.dates.contains(hash))
                return false;
            kept.dates.insert(hash);
            ++count;
            return true;
        }
        case LineKind::rule: return ++kept.rules <= maximumRules;
        case LineKind::other: return ++kept.others <= maximumOtherLines;
        }
        return false;
    };

    auto beginCalendar = [&] {
        ++calendar;
        keptProperties = 0;
        zoneNames.clear();
    };
    // Windows and .NET programs start their files with a UTF-8 byte order
    // mark; the first line is the one after it.
    const qsizetype start = m_file.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qsizetype position = start; position < m_file.size();) {
        const Line line = lineAt(m_file, position);
        position = line.end;
        const bool begins = startsWithName(m_file, line.begin, "BEGIN", 5);
        const bool ends = !begins && startsWithName(m_file, line.begin, "END", 3);
        if (begins) {
            QByteArray storage;
            const QByteArray kind = propertyOf(unfolded(m_file, line, storage)).value.toByteArray().toUpper();
            if (isOutermost(kind)) {
                // Such a component never stands inside another one but a
                // calendar: whatever is open lacks its END (or misspelt
                // it), and reading starts again here rather than taking
                // the rest of the file for part of it.
                const qsizetype level = kind != "VCALENDAR" && !open.isEmpty() && open.first() == "VCALENDAR" ? 1 : 0;
                if (componentDepth > 0 && open.size() >= componentDepth)
                    endComponent(line.begin, componentDepth - 1, line.begin);
                if (open.size() > level)
                    open.resize(level);
            } else if (open.size() >= maximumNesting) {
                leaveOut(line, true);
                continue;
            } else if (componentDepth > 0 && open.size() >= componentDepth
                       && (leftOutFrom >= 0 || !keepsPartLine(open.size() == componentDepth))) {
                // Past the bound, or inside what is past it: left out
                // whole, up to its own END line.
                if (leftOutFrom < 0)
                    leftOutFrom = open.size();
                leaveOut(line, false);
                open.append(kind);
                continue;
            }
            if (open.isEmpty()) {
                beginCalendar();
                if (kind != "VCALENDAR") {
                    // A component without a calendar around it.
                    if (kind == "VEVENT" || kind == "VTODO")
                        startComponent(kind, line.begin, 1);
                }
            } else if (open.size() == 1 && open.first() == "VCALENDAR" && componentDepth == 0) {
                if (kind == "VEVENT" || kind == "VTODO" || kind == "VTIMEZONE")
                    startComponent(kind, line.begin, 2);
            }
            open.append(kind);
            continue;
        }
        if (ends) {
            QByteArray storage;
            const QByteArray kind = propertyOf(unfolded(m_file, line, storage)).value.toByteArray().toUpper();
            const qsizetype depth = open.lastIndexOf(kind);
            if (depth < 0) {
                // An END without its BEGIN closes nothing, and is no part
                // of a component.
                leaveOut(line, true);
                continue;
            }
            if (leftOutFrom >= 0 && depth >= leftOutFrom) {
                // It closes what is left out, or something inside it.
                leaveOut(line, false);
                if (depth == leftOutFrom)
                    leftOutFrom = -1;
                open.resize(depth);
                continue;
            }
            if (componentDepth > 0 && depth + 1 >= componentDepth) {
                // The component ends here, with any inner ones the file
                // left open closed before this line.
                if (depth + 1 == componentDepth)
                    endComponent(line.end, depth + 1, line.begin);
                else
                    leftOutFrom = -1;
                open.resize(depth);
                continue;
            }
            if (componentDepth > 0) {
                // It closes something around the open component: the file
                // stops the component here.
                endComponent(line.begin, componentDepth - 1, line.begin);
            }
            open.resize(depth);
            continue;
        }
        if (open.size() == 1 && open.first() == "VCALENDAR" && calendar >= 0) {
            for (unsigned index = 0; index < std::size(frameProperties); ++index) {
                const FrameProperty &wanted = frameProperties[index];
                if (!(keptProperties & (1U << index))
                    && startsWithName(m_file, line.begin, wanted.name, wanted.length)) {
                    keptProperties |= 1U << index;
                    m_properties.append(Part{calendar, quint32(line.begin), quint32(line.end), -1});
                }
            }
            continue;
        }
        if (componentDepth == 0)
            continue;
        if (open.size() != componentDepth) {
            // A property of a component inside the open one.
            if (leftOutFrom >= 0 || !keepsPartLine(false))
                leaveOut(line, false);
            continue;
        }
        // A property of the component itself.
        QByteArray storage;
        const QByteArrayView text = unfolded(m_file, line, storage);
        const Classified classified = classify(nameOf(text));
        if (!keepsProperty(classified, text)) {
            leaveOut(line, false);
            continue;
        }
        if (classified.kind != LineKind::single)
            continue;
        const std::string_view name = singleProperties[classified.single];
        if (zone) {
            if (name == "TZID")
                zoneName = valueAt(propertyOf(text).value, line);
            continue;
        }
        if (name == "UID") {
            current.uid = valueAt(propertyOf(text).value, line);
        } else if (name == "RECURRENCE-ID") {
            const Property property = propertyOf(text);
            current.occurrence = qint32(m_recurrenceIds.size());
            m_recurrenceIds.append(parameter(property.parameters, "TZID") + '|' + property.value.toByteArray());
            current.thisAndFuture = parameter(property.parameters, "RANGE").toUpper() == "THISANDFUTURE";
        } else if (name == "SEQUENCE") {
            current.sequence = propertyOf(text).value.toInt();
        } else if (name == "DTSTAMP") {
            current.stamp = valueAt(propertyOf(text).value, line);
        }
    }
    if (componentDepth > 0) {
        // The file stops inside a component.
        endComponent(m_file.size(), componentDepth - 1, m_file.size());
    }
}

QByteArray ICalendarScanner::textAt(qsizetype begin, const Component::Text &text) const
{
    if (text.size == 0)
        return {};
    const char *data = text.own ? m_texts.constData() + text.at : m_file.constData() + begin + text.at;
    return QByteArray::fromRawData(data, text.size);
}

QByteArray ICalendarScanner::textOf(const Component &component, const Component::Text &text) const
{
    return textAt(component.begin, text);
}

bool ICalendarScanner::isWellFormed(const Component &component) const
{
    if (component.edits < 0)
        return component.edits == -1;
    const Edits &edits = m_edits.at(component.edits);
    return !edits.malformed && edits.closing < 0;
}

QByteArray ICalendarScanner::recurrenceId(const Component &component) const
{
    return component.occurrence >= 0 ? m_recurrenceIds.at(component.occurrence) : QByteArray();
}

QByteArray ICalendarScanner::text(const Component &component) const
{
    if (component.edits < -1) {
        // Its line at `at` left out (none when that is its end), and its
        // own END added.
        const qsizetype at = component.begin + qsizetype(-2 - qint64(component.edits));
        const qsizetype from = at < qsizetype(component.end) ? lineAt(m_file, at).end : at;
        QByteArray result;
        result.reserve(component.end - component.begin + 16);
        result.append(m_file.constData() + component.begin, at - component.begin);
        result.append(m_file.constData() + from, component.end - from);
        return result + "END:" + (component.kind == Component::Kind::event ? "VEVENT" : "VTODO") + lineEnd;
    }
    return editedText(component.begin, component.end, component.edits);
}

QByteArray ICalendarScanner::editedText(qsizetype begin, qsizetype end, qint32 edited) const
{
    if (edited < 0)
        return m_file.mid(begin, end - begin);
    const Edits &edits = m_edits.at(edited);
    const QByteArray closing = edits.closing >= 0 ? m_closings.at(edits.closing) : QByteArray();
    const char *data = m_file.constData();
    QByteArray result;
    // Left-out lines may be nearly all of it.
    if (edits.leftOut == 0)
        result.reserve(end - begin + closing.size());
    qsizetype from = begin;
    for (qsizetype index = edits.firstLeftOut; index < qsizetype(edits.firstLeftOut) + edits.leftOut; ++index) {
        const qsizetype at = begin + m_leftOut.at(index);
        result.append(data + from, at - from);
        from = lineAt(m_file, at).end;
    }
    if (edits.closing >= 0) {
        const qsizetype at = begin + edits.closedAt;
        result.append(data + from, at - from);
        result += closing;
        from = at;
    }
    result.append(data + from, end - from);
    return result;
}

QByteArray ICalendarScanner::calendarText(int calendar) const
{
    QByteArray result = "BEGIN:VCALENDAR" + lineEnd;
    const auto byCalendar = [](const Part &part, int wanted) { return part.calendar < wanted; };
    for (auto part = std::lower_bound(m_properties.cbegin(), m_properties.cend(), calendar, byCalendar);
         part != m_properties.cend() && part->calendar == calendar; ++part) {
        result += editedText(part->begin, part->end, part->edits);
        if (!result.endsWith('\n'))
            result += lineEnd;
    }
    return result + "END:VCALENDAR" + lineEnd;
}

QByteArray ICalendarScanner::zoneText(int calendar, QByteArrayView tzid) const
{
    const auto byCalendar = [](const Zone &zone, int wanted) { return zone.part.calendar < wanted; };
    for (auto zone = std::lower_bound(m_zones.cbegin(), m_zones.cend(), calendar, byCalendar);
         zone != m_zones.cend() && zone->part.calendar == calendar; ++zone) {
        // The name as libical reads it: a TEXT value, its escapes undone.
        QByteArray name = textAt(zone->part.begin, zone->tzid);
        if (name.contains('\\')) {
            QByteArray plain;
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (name[i] == '\\' && i + 1 < name.size())
                    ++i;
                plain += name[i];
            }
            name = plain;
        }
        if (name == tzid)
            return editedText(zone->part.begin, zone->part.end, zone->part.edits);
    }
    return {};
}

bool ICalendarScanner::supersedes(const Component &candidate, const Component &kept) const
{
    if (candidate.sequence != kept.sequence)
        return candidate.sequence > kept.sequence;
    return stamp(candidate) >= stamp(kept);
}
