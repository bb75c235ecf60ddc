#pragma once

#include "core/L10n.h"
#include "core/LocaleDates.h"
#include "state/AppState.h"

#include <QDateTime>
#include <QTimeZone>

// Realistic sample data for the day cards, on a state whose clock stands
// at a given moment.
namespace DayCardSamples {

inline QDateTime at(const QDateTime &now, int hour, int minute)
{
    return QDateTime(now.toLocalTime().date(), QTime(hour, minute), Qt::LocalTime).toUTC();
}

inline CalendarEvent event(const QString &id, const QString &title, const QDateTime &start, int minutes)
{
    CalendarEvent result;
    result.id = id;
    result.title = title;
    result.startDate = start;
    result.endDate = start.addSecs(minutes * 60);
    return result;
}

inline void fill(AppState &state, const QDateTime &now)
{
    QList<CalendarEvent> events;
    CalendarEvent design = event(QStringLiteral("design"), QStringLiteral("Design review"), at(now, 9, 0), 60);
    design.attendeeInitials = {QStringLiteral("LA"), QStringLiteral("MK"), QStringLiteral("SR"), QStringLiteral("JT"),
                               QStringLiteral("NB")};
    design.location = QStringLiteral("Room 4, second floor");
    events.append(design);
    CalendarEvent sync = event(QStringLiteral("sync"), QStringLiteral("Weekly sync with the mobile team"),
                               at(now, 11, 30), 30);
    sync.attendeeInitials = {QStringLiteral("AH"), QStringLiteral("RN")};
    sync.meetingURL = QUrl(QStringLiteral("https://meet.example.com/abc-defg-hij"));
    events.append(sync);
    events.append(event(QStringLiteral("dentist"), QStringLiteral("Dentist"), at(now, 16, 15), 45));
    CalendarEvent lunch = event(QStringLiteral("lunch"), QStringLiteral("Lunch with Sara"), at(now, 13, 0).addDays(1), 60);
    lunch.location = QStringLiteral("Olive Café");
    events.append(lunch);
    events.append(event(QStringLiteral("planning"), QStringLiteral("Quarter planning"), at(now, 10, 0).addDays(3), 90));
    state.setCalendarEvents(events);

    TodayWeather weather;
    weather.city = QStringLiteral("Riyadh");
    weather.temperature = 23.6;
    weather.weatherCode = 1;
    weather.fetchedAt = now;
    state.setTodayWeather(weather);

    ReminderItem invoice;
    invoice.id = QStringLiteral("invoice");
    invoice.title = QStringLiteral("Send the March invoice");
    invoice.dueDate = at(now, 12, 0);
    invoice.isFlagged = true;
    ReminderItem call;
    call.id = QStringLiteral("call");
    call.title = QStringLiteral("Call the landlord");
    call.dueDate = at(now, 17, 30);
    ReminderItem plants;
    plants.id = QStringLiteral("plants");
    plants.title = QStringLiteral("Water the plants");
    plants.dueDate = at(now, 19, 0);
    ReminderItem books;
    books.id = QStringLiteral("books");
    books.title = QStringLiteral("Return library books");
    books.dueDate = at(now, 20, 0);
    state.setReminders({invoice, call, plants, books});

    PrayerSettings settings;
    settings.city = QStringLiteral("Riyadh");
    settings.country = QStringLiteral("Saudi Arabia");
    state.setPrayerSettings(settings);
    PrayerDay day;
    day.dateID = now.toLocalTime().date().toString(Qt::ISODate);
    day.city = QStringLiteral("Riyadh");
    day.country = QStringLiteral("Saudi Arabia");
    day.method = 4;
    day.fetchedAt = now;
    const QList<std::pair<PrayerName, QTime>> times{
        {PrayerName::fajr, QTime(4, 41)},   {PrayerName::sunrise, QTime(6, 0)}, {PrayerName::dhuhr, QTime(12, 5)},
        {PrayerName::asr, QTime(15, 29)},   {PrayerName::maghrib, QTime(18, 10)}, {PrayerName::isha, QTime(19, 40)}};
    for (const auto &[name, time] : times)
        day.times.append({name, at(now, time.hour(), time.minute()), name != PrayerName::sunrise});
    state.setPrayerDay(day);
    state.setPrayerStatusMessage(L10n::text(QStringLiteral("Updated"), QStringLiteral("Updated")));
    state.setPrayerStatusTint(StatusTint::success);

    QList<AppleNoteItem> notes;
    const QStringList titles{QStringLiteral("Trip to Abha: what to pack"), QStringLiteral("Book club — April picks"),
                             QStringLiteral("Ideas for the garden"), QStringLiteral("Meeting notes: design review"),
                             QStringLiteral("Recipes"), QStringLiteral("Gift list")};
    for (int i = 0; i < titles.size(); ++i) {
        AppleNoteItem note;
        note.id = QStringLiteral("Notes/note-%1.md").arg(i);
        note.title = titles[i];
        note.modifiedDate = now.addSecs(-3600 * (i * 7 + 2));
        note.modifiedText = LocaleDates::lastChange(*note.modifiedDate, now);
        notes.append(note);
    }
    state.setAppleNotes(notes);
    state.setAppleNoteFolders({{QStringLiteral("Work"), QStringLiteral("Work"), QString()},
                               {QStringLiteral("Home"), QStringLiteral("Home"), QString()}});
}

} // namespace DayCardSamples
