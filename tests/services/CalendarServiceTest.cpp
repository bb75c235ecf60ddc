/*
 * Checks how stored calendar events become the events shown for the coming days. The first tests
 * call the service's static rules directly on events built by hand: the time window, the filter
 * and order, the meeting link, the initials and the attendee count. The later ones run the whole
 * path, from a store through the service to the callback, with a fake clock that fixes what counts
 * as now. The answers arrive after the call has returned, so two helpers wait for them and let the
 * tests read like plain calls.
 */
#include "FakeClock.h"
#include "FakeEventStore.h"
#include "MarchTimes.h"
#include "MemoryPreferences.h"
#include "WaitFor.h"
#include "platform/linux/VdirEventStore.h"
#include "services/CalendarService.h"

#include <QTimeZone>

#include <gmock/gmock.h>

namespace {

// The id doubles as the title, so a test can recognise an event by either. An all-day event lasts
// 86400 s, a full day, and the others 1800 s, half an hour.
EventStoreEvent stored(const QString &id, const QDateTime &start, bool allDay = false)
{
    EventStoreEvent event;
    event.identifier = id;
    event.title = id;
    event.startDate = start;
    event.endDate = start.addSecs(allDay ? 86400 : 1800);
    event.isAllDay = allDay;
    return event;
}

// Turns the callback into a return value. If no answer comes in time the list is empty, the same
// as for a calendar without events.
QList<CalendarEvent> fetch(CalendarService &service, int days, QString *status = nullptr)
{
    std::optional<QList<CalendarEvent>> result;
    service.eventsForUpcomingDays(days, [&](QList<CalendarEvent> events, QString said, bool) {
        result = std::move(events);
        if (status)
            *status = said;
    });
    // The callback writes to local variables by reference, so the answer has to be in before this
    // function returns.
    waitFor([&] { return result.has_value(); });
    return result.value_or(QList<CalendarEvent>());
}

// Gives nullopt if no answer arrives in time, which equals neither true nor false in a comparison.
std::optional<bool> access(CalendarService &service)
{
    std::optional<bool> granted;
    service.requestAccess([&](bool answer) { granted = answer; });
    // An optional tests true when it holds a value, whatever that value is, so an answer of false
    // that came too early fails here as well.
    EXPECT_FALSE(granted) << "the answer never comes during the call";
    waitFor([&] { return granted.has_value(); });
    return granted;
}

TEST(CalendarServiceTest, TheWindowStartsNowAndEndsAtTheStartOfALaterDay)
{
    // Berlin: 2 March 2026 is in winter time (UTC+1).
    const QDateTime now(QDate(2026, 3, 2), QTime(23, 59), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    // Today counts as the first day: from 2 March, 1 day ends at the start of the 3rd and 7 days
    // at the start of the 9th. Zero and negative numbers are treated as 1, so the window is not
    // turned round.
    struct Case
    {
        int days;
        QDateTime end;
    } cases[] = {
        {1, QDate(2026, 3, 3).startOfDay()},
        {0, QDate(2026, 3, 3).startOfDay()},
        {-4, QDate(2026, 3, 3).startOfDay()},
        {7, QDate(2026, 3, 9).startOfDay()},
    };
    for (const Case &c : cases) {
        const auto [from, to] = CalendarService::window(now, c.days);
        EXPECT_EQ(from, now);
        EXPECT_EQ(to, c.end) << c.days;
    }
    // A minute before midnight, one day is a one-minute window.
    EXPECT_EQ(now.secsTo(CalendarService::window(now, 1).second), 60);
}

TEST(CalendarServiceTest, DropsAllDayEventsAndSortsStablyByStart)
{
    // The holiday starts first and would lead the list if all-day events were kept. The two events
    // at ten share a start and must stay in the store's order, which an unstable sort would not
    // promise.
    const QList<CalendarEvent> events = CalendarService::upcomingEvents({
        stored(QStringLiteral("late"), utc(3, 12)),
        stored(QStringLiteral("holiday"), utc(3, 0), true),
        stored(QStringLiteral("first-at-ten"), utc(3, 10)),
        stored(QStringLiteral("second-at-ten"), utc(3, 10)),
    });
    QStringList ids;
    for (const CalendarEvent &event : events)
        ids.append(event.id);
    EXPECT_EQ(ids, QStringList({u"first-at-ten"_qs, u"second-at-ten"_qs, u"late"_qs}));
}

// The three places are tried in order, and one without a web link is passed over instead of ending
// the search. That is how an event whose own link is a file still gets the link from its notes. A
// bare www host is completed with http.
TEST(CalendarServiceTest, MeetingLinksAreWebLinksFromTheEventThenItsLocationThenItsNotes)
{
    struct Case
    {
        const char *name;
        std::optional<QString> url;
        std::optional<QString> location;
        std::optional<QString> notes;
        std::optional<QString> expected;
    } cases[] = {
        {"own link wins over notes", u"https://meet.example.com/a"_qs, std::nullopt, u"see https://other.example.com"_qs,
         u"https://meet.example.com/a"_qs},
        {"location before notes", std::nullopt, u"Online: https://loc.example.com/room"_qs,
         u"https://notes.example.com/x"_qs, u"https://loc.example.com/room"_qs},
        {"sentence punctuation is not part of the link", std::nullopt, std::nullopt,
         u"Join (https://meet.example.com/j/42)."_qs, u"https://meet.example.com/j/42"_qs},
        {"bare www host", std::nullopt, std::nullopt, u"Dial in at www.example.com/call"_qs,
         u"http://www.example.com/call"_qs},
        // Invitations come from other people: only web links may be opened.
        {"own file link skipped for a web link in notes", u"file:///etc/passwd"_qs, std::nullopt,
         u"Details: https://dentist.example.com/visit"_qs, u"https://dentist.example.com/visit"_qs},
        {"only other schemes", u"javascript:alert(1)"_qs, u"smb://server/share"_qs, u"mailto:a@example.com"_qs,
         std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EventStoreEvent event = stored(QStringLiteral("e"), utc(3, 10));
        // Cases without a link leave the field as a new event has it, so the service meets a
        // missing link and not one made from an empty string.
        if (c.url)
            event.url = QUrl(*c.url);
        event.location = c.location;
        event.notes = c.notes;
        const std::optional<QUrl> link = CalendarService::meetingURL(event);
        EXPECT_EQ(link ? std::optional<QString>(link->toString()) : std::nullopt, c.expected) << c.name;
    }
}

TEST(CalendarServiceTest, AttendeeInitials)
{
    auto attendee = [](std::optional<QString> name, QString address) {
        return EventStoreAttendee{std::move(name), std::move(address)};
    };
    struct Case
    {
        const char *name;
        QList<EventStoreAttendee> attendees;
        QStringList expected;
    } cases[] = {
        {"same initials once",
         {attendee(u"Jane Doe"_qs, u"mailto:j@x.com"_qs), attendee(u"Jack Dunn"_qs, u"mailto:k@x.com"_qs),
          attendee(u"anna"_qs, u"mailto:a@x.com"_qs)},
         {u"JD"_qs, u"AN"_qs}},
        {"address when the name is empty", {attendee(u""_qs, u"mailto:jane.doe@example.com"_qs)}, {u"JD"_qs}},
        {"address when the name is only white space", {attendee(u"  \n"_qs, u"mailto:bob_smith@example.com"_qs)},
         {u"BS"_qs}},
        {"first four of five",
         {attendee(u"Ann Bee"_qs, {}), attendee(u"Cid Dee"_qs, {}), attendee(u"Eve Fox"_qs, {}),
          attendee(u"Gus Hay"_qs, {}), attendee(u"Ivy Jay"_qs, {})},
         {u"AB"_qs, u"CD"_qs, u"EF"_qs, u"GH"_qs}},
        {"one character", {attendee(u"x"_qs, {})}, {u"X"_qs}},
        {"grapheme clusters", {attendee(u"E\u0301mile Zola"_qs, {})}, {u"E\u0301Z"_qs}},
        {"nothing usable", {attendee(std::nullopt, u""_qs)}, {}},
    };
    // The accented name tells letters from code units: E and its combining accent are two units
    // but one visible letter, and taking just the first unit would lose the accent.
    for (const Case &c : cases)
        EXPECT_EQ(CalendarService::attendeeInitials(c.attendees), c.expected) << c.name;
}

// The store keeps the first attendees of a large meeting and counts the
// rest; the event shown carries the whole count.
TEST(CalendarServiceTest, AnEventCarriesEveryAttendeeInItsCount)
{
    // Hides the helper function of the same name within this test. Just two attendees are listed
    // while the count says 5000, so the result shows which of the two is used.
    EventStoreEvent stored;
    stored.identifier = u"all-hands"_qs;
    stored.attendees = {EventStoreAttendee{u"Ann Bee"_qs, {}}, EventStoreAttendee{u"Cid Dee"_qs, {}}};
    stored.attendeeCount = 5000;
    EXPECT_EQ(CalendarService::event(stored).attendeeCount, 5000);
    // A store that does not count says as much as it lists.
    stored.attendeeCount = 0;
    EXPECT_EQ(CalendarService::event(stored).attendeeCount, 2);
}

TEST(CalendarServiceTest, ReadsTheCalendarsFolderForTheComingDays)
{
    // Declared in order of use: the store is built on the preferences and the service on the store
    // and the clock, so they are destroyed in the opposite order.
    MemoryPreferences preferences;
    preferences.setValue(VdirEventStore::rootPreferenceKey, QStringLiteral(AMVO_CALENDAR_FIXTURES));
    VdirEventStore store(preferences);
    FakeClock clock(utc(2, 9));
    CalendarService service(store, clock);

    const QList<CalendarEvent> events = fetch(service, 7);
    QStringList seen;
    // Start times are written in UTC, so the expected strings do not depend on the time zone of
    // the machine.
    for (const CalendarEvent &event : events)
        seen.append(event.title + u' ' + event.startDate.toUTC().toString(Qt::ISODate));
    // The standup of 08:30 is over, the offsite is all-day, 9 March is skipped
    // and the 16th is beyond the window.
    EXPECT_EQ(seen, QStringList({u"Untitled 2026-03-02T15:00:00Z"_qs, u"Call with New York 2026-03-02T17:00:00Z"_qs}));
    // Stops the test here if the size is wrong, since the lines below index into the list.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].meetingURL, QUrl(u"https://dentist.example.com/visit"_qs));
    EXPECT_EQ(events[0].location, u"Main St 5"_qs);

    // Changed after the store was built, and it takes effect without a new store. A folder that
    // does not exist counts as no access and yields no events.
    preferences.setValue(VdirEventStore::rootPreferenceKey, QStringLiteral("/nonexistent/calendars"));
    EXPECT_EQ(access(service), false);
    EXPECT_TRUE(fetch(service, 7).isEmpty());
}

TEST(CalendarServiceTest, WithoutAccessTheStoreIsNotRead)
{
    FakeEventStore store;
    store.access = false;
    // Lies three hours ahead and inside the window, so it would be returned if the store were
    // read. The query count then shows that the store was not even asked.
    store.stored = {stored(QStringLiteral("a"), utc(2, 12))};
    FakeClock clock(utc(2, 9));
    CalendarService service(store, clock);
    EXPECT_TRUE(fetch(service, 7).isEmpty());
    EXPECT_EQ(store.eventQueries, 0);
}

} // namespace
