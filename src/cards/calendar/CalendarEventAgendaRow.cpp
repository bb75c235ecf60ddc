#include "cards/calendar/CalendarEventAgendaRow.h"

#include "cards/calendar/AttendeeInitialsStack.h"
#include "kit/KitBox.h"
#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "core/LocaleDates.h"
#include "cards/calendar/MeetingLinkButton.h"
#include "kit/KitSegmentedControl.h"
#include "cards/calendar/TimelineMarker.h"
#include "core/L10n.h"
#include "base/Clock.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString text(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

CalendarEventAgendaRow::CalendarEventAgendaRow(const CalendarEvent &event, LeadMinutesBinding notifyMinutes,
                                               bool isFirst, bool isLast, Clock &clock, UrlOpener *opener,
                                               QWidget *parent)
    : QWidget(parent)
    , m_event(event)
    , m_notifyMinutes(std::move(notifyMinutes))
    , m_clock(clock)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    m_marker = new TimelineMarker(isFirst, isLast);
    row->addWidget(m_marker);

    const KitColor content = whileRunning(KitPalette::role(&TovikStyle::text, 0.82),
                                           KitPalette::role(&TovikStyle::secondaryText));

    auto *card = new KitBox(13);
    card->setFill(whileRunning(KitPalette::module(RailModule::calendar, 0.22),
                               KitPalette::role(&TovikStyle::surfaceRaised, 0.42)));
    card->setStroke(whileRunning(KitPalette::module(RailModule::calendar, 0.38),
                                 KitPalette::role(&TovikStyle::hairline, 0.22)),
                    0.8);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(11);
    row->addWidget(card, 1);

    // Attendees and the start-time pill.
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_attendees = new AttendeeInitialsStack(event.attendeeInitials);
    m_attendees->setVisible(!event.attendeeInitials.isEmpty());
    top->addWidget(m_attendees);
    auto *pill = new KitBox(KitBox::capsule);
    pill->setFill(whileRunning(KitPalette::role(&TovikStyle::surfaceRaised, 0.58),
                               KitPalette::role(&TovikStyle::surface, 0.5)));
    pill->setStroke(whileRunning(KitPalette::module(RailModule::calendar, 0.28),
                                 KitPalette::role(&TovikStyle::hairline, 0.22)),
                    0.7);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(9, 6, 9, 6);
    pillRow->setSpacing(5);
    pillRow->addWidget(new CardSymbol(QStringLiteral("clock"), 10, content, QSize(12, 12)));
    auto *start = new KitText(RailPainting::font(11, QFont::Bold), content);
    start->setText(LocaleDates::shortTime(event.startDate));
    // Three circles, the overflow circle and the pill leave the time less
    // room than it needs in a card of the panel's width: it gives way
    // first, by shrinking, rather than push the card past the panel.
    start->setObjectName(QStringLiteral("calendar.startTime"));
    start->setMinimumScale(0.72);
    pillRow->addWidget(start);
    // The free room lies in the pill's own cell, so the line spends one
    // spacing between the circles and the pill, not two around a spacer.
    top->addWidget(pill, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    column->addLayout(top);

    auto *title = new KitText(RailPainting::font(18, QFont::Black), KitPalette::role(&TovikStyle::text), 3);
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setText(event.title);
    column->addWidget(title);

    auto *place = new QVBoxLayout;
    place->setSpacing(6);
    auto *timeLine = new QHBoxLayout;
    timeLine->setSpacing(7);
    timeLine->addWidget(new CardSymbol(QStringLiteral("clock"), 11, content, QSize(15, 15)));
    auto *range = new KitText(RailPainting::font(12, QFont::Bold), content);
    range->setObjectName(QStringLiteral("calendar.timeRange"));
    range->setMinimumScale(0.78);
    range->setText(timeRange(event));
    timeLine->addWidget(range, 1);
    place->addLayout(timeLine);
    if (const std::optional<QString> location = cleanedLocation(event)) {
        m_showsLocation = true;
        auto *locationLine = new QHBoxLayout;
        locationLine->setSpacing(7);
        locationLine->addWidget(new CardSymbol(QStringLiteral("mappin.and.ellipse"), 11, content, QSize(15, 15)), 0,
                                Qt::AlignTop);
        auto *where = new KitText(RailPainting::font(12, QFont::DemiBold), content, 2);
        where->setText(*location);
        locationLine->addWidget(where, 1);
        place->addLayout(locationLine);
    }
    column->addLayout(place);

    auto *lead = new QHBoxLayout;
    lead->setSpacing(8);
    auto *notify = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    notify->setText(text(QStringLiteral("Notify")));
    lead->addWidget(notify);
    lead->addStretch(1);
    m_lead = new KitSegmentedControl({{QStringLiteral("10"), text(QStringLiteral("10m"))},
                                      {QStringLiteral("5"), text(QStringLiteral("5m"))},
                                      {QStringLiteral("2"), text(QStringLiteral("2m"))}});
    m_lead->setSegmentFont(RailPainting::font(11, QFont::DemiBold));
    m_lead->setFixedWidth(112);
    m_lead->setAccessibleName(text(QStringLiteral("Notify before")));
    connect(m_lead, &KitSegmentedControl::activated, this, [this](const QString &minutes) {
        if (m_notifyMinutes.set)
            m_notifyMinutes.set(minutes.toInt(), m_event);
    });
    lead->addWidget(m_lead);
    column->addLayout(lead);

    if (event.meetingURL) {
        m_meetingButton = new MeetingLinkButton(*event.meetingURL, opener);
        column->addWidget(m_meetingButton);
    }
    refresh();
}

void CalendarEventAgendaRow::refresh()
{
    if (m_notifyMinutes.get)
        m_lead->setCurrentValue(QString::number(m_notifyMinutes.get(m_event)));
    update();
}

KitColor CalendarEventAgendaRow::whileRunning(KitColor running, KitColor otherwise) const
{
    return [this, running, otherwise](TovikColorScheme scheme) {
        return isInProgress(m_event, m_clock.now()) ? running(scheme) : otherwise(scheme);
    };
}

bool CalendarEventAgendaRow::isInProgress(const CalendarEvent &event, const QDateTime &now)
{
    return event.startDate <= now && event.endDate >= now;
}

QString CalendarEventAgendaRow::timeRange(const CalendarEvent &event)
{
    return LocaleDates::shortTime(event.startDate) + QStringLiteral(" - ") + LocaleDates::shortTime(event.endDate);
}

std::optional<QString> CalendarEventAgendaRow::cleanedLocation(const CalendarEvent &event)
{
    if (!event.location)
        return std::nullopt;
    const QString trimmed = event.location->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
