#include "CalendarEdgeNotification.h"

#include "TovikStyledButton.h"
#include "state/AppState.h"
#include "core/L10n.h"
#include "core/LocaleDates.h"

CalendarEdgeNotification::CalendarEdgeNotification(AppState &state, QWidget *parent)
    : EdgeNotificationCard(state, {RailModule::calendar, QStringLiteral("calendar"), 23, 52, 0.26, 12, 118}, parent)
    , m_stop(new TovikStyledButton(TovikStyledButton::Kind::secondary, label(QStringLiteral("Stop"))))
{
    addControl(m_stop);
    // Clearing the alert stops its lifetime; the event is not raised again.
    connect(m_stop, &QPushButton::clicked, this, [this] { this->state().setActiveCalendarAlert(std::nullopt); });
}

QString CalendarEdgeNotification::startTime(const QDateTime &start)
{
    return LocaleDates::shortTime(start);
}

QList<EdgeNotificationCard::Line> CalendarEdgeNotification::lines() const
{
    const std::optional<CalendarEvent> &event = state().activeCalendarAlert();
    const QString title =
        event ? event->title : L10n::text(QStringLiteral("Calendar event"), QStringLiteral("Calendar event"));
    const QString time = event ? startTime(event->startDate) : QString();
    return {
        {label(QStringLiteral("Event soon")), 14, QFont::Bold, false, 1, 0},
        {title, 12, QFont::DemiBold, true, 1, 1},
        {time, 12, QFont::DemiBold, true, 0.92, 0},
    };
}
