#include "ICalendarScanner.h"

#include <algorithm>
#include <iterator>
#include <limits>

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
    // Which of the frame properties the block has given, and how many
    // lines its zones kept.
    unsigned keptProperties = 0;
    qsizetype zoneLines = 0;
    int componentDepth = 0; // depth of the open component, 0 when none
    // The open component is a zone: read as a component is, kept for the
    // block's frame.
    bool zone = false;
    qsizetype currentLines = 0; // of the open component, as it is kept
    Component current;
    Edits currentEdits;
    auto startComponent = [&](const QByteArray &kind, qsizetype begin, int depth) {
        current = Component{};
        current.kind = kind == "VEVENT" ? Component::Kind::event : Component::Kind::toDo;
        current.begin = begin;
        current.calendar = calendar;
        currentEdits = Edits{};
        currentEdits.firstLeftOut = quint32(m_leftOut.size());
        componentDepth = depth;
        zone = kind == "VTIMEZONE";
        currentLines = 0;
    };
    // The open component ends, the inner components it still holds from
    // the open list's index `inner` on closed at `closedAt`.
    auto endComponent = [&](qsizetype end, qsizetype inner, qsizetype closedAt) {
        // A file without a last line end gets one before what closes it.
        QByteArray closing = closedAt == m_file.size() && !m_file.endsWith('\n') ? lineEnd : QByteArray();
        for (qsizetype index = open.size() - 1; index >= inner; --index)
            closing += "END:" + open[index] + lineEnd;
        if (!closing.isEmpty()) {
            currentEdits.closedAt = quint32(closedAt - current.begin);
            currentEdits.closing = qint32(m_closings.size());
            m_closings.append(closing);
        }
        current.end = end;
        componentDepth = 0;
        if (zone && zoneLines + currentLines > maximumLines) {
            // The block's zones have had their share: this one is left out.
            m_skippedLines += currentLines;
            m_leftOut.resize(currentEdits.firstLeftOut);
            if (currentEdits.closing >= 0)
                m_closings.removeLast();
            return;
        }
        if (currentEdits.leftOut > 0 || currentEdits.closing >= 0) {
            current.edits = qint32(m_edits.size());
            m_edits.append(currentEdits);
        }
        if (zone) {
            zoneLines += currentLines;
            m_zones.append(Part{calendar, quint32(current.begin), quint32(current.end), current.edits});
        } else {
            m_components.append(current);
        }
    };
    // A line of the open component that closes nothing, is nested too
    // deep or comes past the bound: no part of it.
    auto leaveOut = [&](const Line &line) {
        ++m_skippedLines;
        if (componentDepth > 0) {
            m_leftOut.append(quint32(line.begin - current.begin));
            ++currentEdits.leftOut;
        }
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
            text.at = m_texts.size();
            m_texts.append(value.first(text.size));
        } else {
            text.at = value.data() - m_file.constData() - current.begin;
        }
        return text;
    };

    auto beginCalendar = [&] {
        ++calendar;
        keptProperties = 0;
        zoneLines = 0;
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
            } else if ((componentDepth > 0 && currentLines >= maximumLines) || open.size() >= maximumNesting) {
                leaveOut(line);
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
            if (componentDepth > 0)
                ++currentLines;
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
                leaveOut(line);
                continue;
            }
            if (componentDepth > 0 && depth + 1 >= componentDepth) {
                // The component ends here, with any inner ones the file
                // left open closed before this line.
                if (depth + 1 == componentDepth)
                    endComponent(line.end, depth + 1, line.begin);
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
        if (currentLines >= maximumLines) {
            leaveOut(line);
            continue;
        }
        ++currentLines;
        if (zone || open.size() != componentDepth)
            continue;
        // A property of the component itself (not of an alarm in it).
        const char first = char(m_file[line.begin] & ~0x20);
        if (first != 'U' && first != 'R' && first != 'S' && first != 'D')
            continue;
        QByteArray storage;
        const Property property = propertyOf(unfolded(m_file, line, storage));
        if (property.is("UID")) {
            current.uid = valueAt(property.value, line);
        } else if (property.is("RECURRENCE-ID")) {
            if (current.occurrence < 0) {
                current.occurrence = qint32(m_recurrenceIds.size());
                m_recurrenceIds.append(QByteArray());
            }
            m_recurrenceIds[current.occurrence] =
                parameter(property.parameters, "TZID") + '|' + property.value.toByteArray();
            current.thisAndFuture = parameter(property.parameters, "RANGE").toUpper() == "THISANDFUTURE";
        } else if (property.is("SEQUENCE")) {
            current.sequence = property.value.toInt();
        } else if (property.is("DTSTAMP")) {
            current.stamp = valueAt(property.value, line);
        }
    }
    if (componentDepth > 0) {
        // The file stops inside a component.
        endComponent(m_file.size(), componentDepth - 1, m_file.size());
    }
}

QByteArray ICalendarScanner::textOf(const Component &component, const Component::Text &text) const
{
    if (text.size == 0)
        return {};
    const char *data = text.own ? m_texts.constData() + text.at : m_file.constData() + component.begin + text.at;
    return QByteArray::fromRawData(data, text.size);
}

QByteArray ICalendarScanner::recurrenceId(const Component &component) const
{
    return component.occurrence >= 0 ? m_recurrenceIds.at(component.occurrence) : QByteArray();
}

QByteArray ICalendarScanner::text(const Component &component) const
{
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
    for (const QList<Part> *parts : {&m_properties, &m_zones}) {
        for (auto part = std::lower_bound(parts->cbegin(), parts->cend(), calendar, byCalendar);
             part != parts->cend() && part->calendar == calendar; ++part) {
            result += editedText(part->begin, part->end, part->edits);
            if (!result.endsWith('\n'))
                result += lineEnd;
        }
    }
    return result + "END:VCALENDAR" + lineEnd;
}

bool ICalendarScanner::supersedes(const Component &candidate, const Component &kept) const
{
    if (candidate.sequence != kept.sequence)
        return candidate.sequence > kept.sequence;
    return stamp(candidate) >= stamp(kept);
}
