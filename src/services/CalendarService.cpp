#include "CalendarService.h"

#include "core/GraphemeText.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "platform/EventStore.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

CalendarService::CalendarService(EventStore &store, Clock &clock, QObject *parent)
    : QObject(parent), m_store(store), m_clock(clock)
{
}

void CalendarService::requestAccess(std::function<void(bool)> completion)
{
    m_store.checkAccess(this, [completion = std::move(completion)](bool granted) {
        if (completion)
            completion(granted);
    });
}

void CalendarService::eventsForUpcomingDays(
    int days, std::function<void(QList<CalendarEvent>, QString, bool partial)> completion)
{
    // The store checks its access where it reads, away from the main thread.
    const auto [from, to] = window(m_clock.now(), days);
    m_store.readEvents(from, to, this, [completion = std::move(completion)](EventStoreEvents read) {
        if (completion)
            completion(upcomingEvents(read.events), status(read), read.partial);
    });
}

void CalendarService::resetStore()
{
    m_store.reload();
}

std::pair<QDateTime, QDateTime> CalendarService::window(const QDateTime &now, int days)
{
    // The start of today anchors only the end: the window itself starts now.
    const QDate today = now.toLocalTime().date();
    QDateTime end = today.addDays(std::max(days, 1)).startOfDay();
    if (!end.isValid())
        end = today.startOfDay().addSecs(86400);
    return {now, end};
}

QList<CalendarEvent> CalendarService::upcomingEvents(const QList<EventStoreEvent> &stored)
{
    QList<EventStoreEvent> timed;
    for (const EventStoreEvent &event : stored) {
        if (!event.isAllDay && !event.identifier.isEmpty() && event.startDate.isValid() && event.endDate.isValid())
            timed.append(event);
    }
    std::stable_sort(timed.begin(), timed.end(), [](const EventStoreEvent &a, const EventStoreEvent &b) {
        return a.startDate < b.startDate;
    });
    // The occurrences of one event share its details: its link and its
    // initials are worked out once, not once per occurrence (a long notes
    // text is searched for a link). Shared text is the same text.
    struct Worked
    {
        const QChar *location = nullptr;
        const QChar *notes = nullptr;
        const EventStoreAttendee *attendees = nullptr;
        std::optional<QUrl> url;
        CalendarEvent event;
    };
    auto data = [](const std::optional<QString> &text) { return text ? text->constData() : nullptr; };
    QHash<QString, Worked> worked;
    QList<CalendarEvent> result;
    result.reserve(timed.size());
    for (const EventStoreEvent &event : timed) {
        auto found = worked.find(event.identifier);
        if (found == worked.end() || found->location != data(event.location) || found->notes != data(event.notes)
            || found->attendees != event.attendees.constData() || found->url != event.url)
            found = worked.insert(event.identifier, Worked{data(event.location), data(event.notes),
                                                           event.attendees.constData(), event.url,
                                                           CalendarService::event(event)});
        CalendarEvent converted = found->event;
        converted.title = event.title.value_or(QStringLiteral("Untitled"));
        converted.startDate = event.startDate;
        converted.endDate = event.endDate;
        result.append(std::move(converted));
    }
    return result;
}

QString CalendarService::status(const EventStoreEvents &read)
{
    // The list of files comes last: it is the one part of any length, and
    // where the card has to cut, it cuts no count.
    QStringList parts;
    if (read.skippedLines > 0)
        parts.append(L10n::format(QStringLiteral("calendar.skippedLines"),
                                  QStringLiteral("Malformed lines skipped in calendar files: %d."),
                                  {static_cast<long long>(read.skippedLines)}));
    if (read.tooMany)
        parts.append(L10n::format(QStringLiteral("calendar.tooManyEvents"),
                                  QStringLiteral("Some events were not shown: more than %d in the coming days."),
                                  {static_cast<long long>(read.mostEvents)}));
    if (read.incomplete)
        parts.append(L10n::text(QStringLiteral("Some repeating events were not shown."),
                                QStringLiteral("Some repeating events were not shown.")));
    if (!read.tooLargeFiles.isEmpty())
        parts.append(L10n::format(QStringLiteral("calendar.filesTooLarge"),
                                  QStringLiteral("Not read, larger than %d MB: %@."),
                                  {static_cast<long long>(read.maximumFileSize / (1024 * 1024)),
                                   read.tooLargeFiles.join(QStringLiteral(", "))}));
    return parts.join(u' ');
}

CalendarEvent CalendarService::event(const EventStoreEvent &stored)
{
    CalendarEvent event;
    event.id = stored.identifier;
    event.title = stored.title.value_or(QStringLiteral("Untitled"));
    event.startDate = stored.startDate;
    event.endDate = stored.endDate;
    event.location = stored.location;
    event.meetingURL = meetingURL(stored);
    event.attendeeInitials = attendeeInitials(stored.attendees);
    event.attendeeCount = std::max(stored.attendeeCount, stored.attendees.size());
    return event;
}

namespace {

bool isWebLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The links a reader would see in free text, in text order: addresses with
// a scheme, and bare "www." host names.
QList<QUrl> linksIn(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w@.])(?:[A-Za-z][A-Za-z0-9+.\-]*://|www\.)[^\s<>"']+)"));
    QList<QUrl> links;
    for (auto match = pattern.globalMatch(text); match.hasNext();) {
        QString candidate = match.next().captured(0);
        // Punctuation that ends a sentence or closes a bracket is not part
        // of the link.
        while (!candidate.isEmpty() && QStringLiteral(".,;:!?)]}").contains(candidate.back()))
            candidate.chop(1);
        if (candidate.startsWith(u"www.", Qt::CaseInsensitive))
            candidate.prepend(u"http://");
        const QUrl url(candidate, QUrl::TolerantMode);
        if (url.isValid())
            links.append(url);
    }
    return links;
}

QString trimmed(const QString &text)
{
    return text.trimmed();
}

using GraphemeText::firstCharacters;

} // namespace

std::optional<QUrl> CalendarService::meetingURL(const EventStoreEvent &stored)
{
    if (stored.url && isWebLink(*stored.url))
        return stored.url;
    QStringList parts;
    if (stored.location)
        parts.append(*stored.location);
    if (stored.notes)
        parts.append(*stored.notes);
    for (const QUrl &link : linksIn(parts.join(u' '))) {
        if (isWebLink(link))
            return link;
    }
    return std::nullopt;
}

QStringList CalendarService::attendeeInitials(const QList<EventStoreAttendee> &attendees)
{
    QStringList result;
    QSet<QString> seen;
    for (const EventStoreAttendee &attendee : attendees) {
        std::optional<QString> name;
        if (attendee.name)
            name = trimmed(*attendee.name);
        QString address = attendee.address;
        address.remove(QStringLiteral("mailto:"));
        address = trimmed(address.section(u'@', 0, 0));
        const QString source = name && !name->isEmpty() ? *name : address;
        const std::optional<QString> letters = initials(source);
        if (!letters || letters->isEmpty() || seen.contains(*letters))
            continue;
        seen.insert(*letters);
        result.append(*letters);
        if (result.size() == 4)
            break;
    }
    return result;
}

std::optional<QString> CalendarService::initials(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral(R"([\s._\-]+)"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = text->split(separators, Qt::SkipEmptyParts);
    QString result;
    if (words.size() >= 2)
        result = firstCharacters(words[0], 1) + firstCharacters(words[1], 1);
    else
        result = firstCharacters(*text, 2);
    result = result.toUpper();
    if (result.isEmpty())
        return std::nullopt;
    return result;
}
