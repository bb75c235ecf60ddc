#pragma once

#include "kit/KitPalette.h"
#include "core/CalendarEvent.h"
#include "core/PrayerTime.h"
#include "core/ReminderItem.h"
#include "core/StatusTint.h"
#include "core/TodayWeather.h"

#include <QUrl>
#include <QWidget>

#include <optional>

class AppState;
class KitButton;
class CardSymbol;
class KitText;
class TodaySummaryTile;

// The Today module's card: a greeting for the hour, the date, the weather
// of the prayer city, and a glass panel with the next event, the next
// prayer and today's reminders. It shows what AppState holds and changes
// nothing there; being built (each time the module comes on screen) asks
// for a weather refresh.
class TodayCard : public QWidget
{
    Q_OBJECT
public:
    explicit TodayCard(AppState &state, QWidget *parent = nullptr);

    // What the card shows, for a moment "now".
    static QString weatherSymbol(const std::optional<TodayWeather> &weather);
    // The weather tint; the today module's tint for every code without one.
    static std::optional<QColor> weatherTint(const std::optional<TodayWeather> &weather);
    static QString temperatureText(const std::optional<TodayWeather> &weather);
    static QString weatherDetail(const std::optional<TodayWeather> &weather, bool isLoading,
                                 const QString &statusMessage);
    static std::optional<CalendarEvent> upcomingEvent(const QList<CalendarEvent> &events, const QDateTime &now);
    static QString nextEventDetail(const std::optional<CalendarEvent> &event, const QDateTime &now);
    static QString nextPrayerDetail(const std::optional<PrayerTime> &prayer, const QDateTime &now);
    // Every reminder due today (local calendar day), earliest first, equal
    // dates in the order given.
    static QList<ReminderItem> allTodayReminders(const QList<ReminderItem> &reminders, const QDateTime &now);
    static QString reminderCountText(qsizetype count);

    // The meeting link the "Next up" button opens, if it shows.
    std::optional<QUrl> shownMeetingURL() const { return m_meetingURL; }

private:
    void refresh();
    QWidget *buildRemindersTile();

    AppState &m_state;
    KitText *m_greeting;
    KitText *m_date;
    CardSymbol *m_weatherSymbol;
    KitText *m_temperature;
    KitText *m_weatherLine;
    TodaySummaryTile *m_nextUp;
    TodaySummaryTile *m_nextPrayer;
    KitText *m_reminderCount;
    QList<QWidget *> m_reminderRows;
    QList<CardSymbol *> m_reminderSymbols;
    QList<KitText *> m_reminderTitles;
    KitText *m_noReminders;
    std::optional<QUrl> m_meetingURL;
};
