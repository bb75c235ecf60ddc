#include "CalendarEdgeNotification.h"

#include "TovikStyledButton.h"
#include "state/AppState.h"
#include "core/L10n.h"

#include <QLocale>
#include <QRegularExpression>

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
    // The locale's short time, in hours and minutes only.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[.:]?s+")));
    return QLocale().toString(start.toLocalTime().time(), format.trimmed());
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
