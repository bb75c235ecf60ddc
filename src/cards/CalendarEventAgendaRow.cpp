/*
 * Builds one event's row: a timeline marker beside a card with attendees, times, title, place,
 * lead-time choice and meeting link. The widgets are made once in the constructor from a copy of
 * the event, so changed event data needs a new row. What can change later is read through
 * m_notifyMinutes and m_clock: refresh() fetches the lead time and repaints, and the colours made
 * by whileRunning() ask the clock at each paint. Choosing a lead time goes the other way, from the
 * control through the binding's setter.
 */
#include "CalendarEventAgendaRow.h"

#include "AttendeeInitialsStack.h"
#include "CardBox.h"
#include "CardSymbol.h"
#include "CardLabel.h"
#include "core/LocaleDates.h"
#include "MeetingLinkButton.h"
#include "SegmentedControl.h"
#include "TimelineMarker.h"
#include "core/L10n.h"
#include "platform/Clock.h"
#include "rail/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The English text serves as both arguments of the lookup, so changing a label's wording here
// changes both.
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

    // Shared by the symbols and by the time and place labels, so they all change together when the
    // event starts or ends.
    const CardColor content = whileRunning(CardColors::role(&TovikStyle::text, 0.82),
                                           CardColors::role(&TovikStyle::secondaryText));

    auto *card = new CardBox(13);
    card->setFill(whileRunning(CardColors::module(RailModule::calendar, 0.22),
                               CardColors::role(&TovikStyle::surfaceRaised, 0.42)));
    card->setStroke(whileRunning(CardColors::module(RailModule::calendar, 0.38),
                                 CardColors::role(&TovikStyle::hairline, 0.22)),
                    0.8);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(11);
    // The stretch gives the card all the width that the marker leaves.
    row->addWidget(card, 1);

    // Attendees and the start-time pill.
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_attendees = new AttendeeInitialsStack(event.attendeeInitials);
    m_attendees->setVisible(!event.attendeeInitials.isEmpty());
    top->addWidget(m_attendees);
    top->addStretch(1);
    auto *pill = new CardBox(CardBox::capsule);
    pill->setFill(whileRunning(CardColors::role(&TovikStyle::surfaceRaised, 0.58),
                               CardColors::role(&TovikStyle::surface, 0.5)));
    pill->setStroke(whileRunning(CardColors::module(RailModule::calendar, 0.28),
                                 CardColors::role(&TovikStyle::hairline, 0.22)),
                    0.7);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(9, 6, 9, 6);
    pillRow->setSpacing(5);
    pillRow->addWidget(new CardSymbol(QStringLiteral("clock"), 10, content, QSize(12, 12)));
    auto *start = new CardLabel(RailPainting::font(11, QFont::Bold), content);
    start->setText(LocaleDates::shortTime(event.startDate));
    // A fixed horizontal policy makes CardLabel report its full text width as its minimum, so the
    // layout can't squeeze the start time.
    start->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pillRow->addWidget(start);
    top->addWidget(pill);
    column->addLayout(top);

    auto *title = new CardLabel(RailPainting::font(18, QFont::Black), CardColors::role(&TovikStyle::text), 3);
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setText(event.title);
    column->addWidget(title);

    auto *place = new QVBoxLayout;
    place->setSpacing(6);
    auto *timeLine = new QHBoxLayout;
    timeLine->setSpacing(7);
    timeLine->addWidget(new CardSymbol(QStringLiteral("clock"), 11, content, QSize(15, 15)));
    auto *range = new CardLabel(RailPainting::font(12, QFont::Bold), content);
    // When the row is narrow the range shrinks to as little as 78% of its font size before it has
    // to be cut.
    range->setMinimumScale(0.78);
    range->setText(timeRange(event));
    timeLine->addWidget(range, 1);
    place->addLayout(timeLine);
    // A missing or blank location adds no line at all, so no pin symbol stands alone.
    if (const std::optional<QString> location = cleanedLocation(event)) {
        m_showsLocation = true;
        auto *locationLine = new QHBoxLayout;
        locationLine->setSpacing(7);
        // Aligned to the top, so that the pin stays beside the first line when the place wraps to
        // two.
        locationLine->addWidget(new CardSymbol(QStringLiteral("mappin.and.ellipse"), 11, content, QSize(15, 15)), 0,
                                Qt::AlignTop);
        auto *where = new CardLabel(RailPainting::font(12, QFont::DemiBold), content, 2);
        where->setText(*location);
        locationLine->addWidget(where, 1);
        place->addLayout(locationLine);
    }
    column->addLayout(place);

    auto *lead = new QHBoxLayout;
    lead->setSpacing(8);
    auto *notify = new CardLabel(RailPainting::font(11, QFont::Bold), CardColors::role(&TovikStyle::secondaryText));
    notify->setText(text(QStringLiteral("Notify")));
    lead->addWidget(notify);
    lead->addStretch(1);
    // Each segment pairs its label with the minutes that valueChosen reports and that the binding
    // receives.
    m_lead = new SegmentedControl({{text(QStringLiteral("10m")), 10}, {text(QStringLiteral("5m")), 5},
                                   {text(QStringLiteral("2m")), 2}});
    m_lead->setAccessibleName(text(QStringLiteral("Notify before")));
    // The event goes along with the minutes, since the list hands the same binding to each of its
    // rows. Either half of the binding may be unset; without a setter the choice isn't passed on.
    connect(m_lead, &SegmentedControl::valueChosen, this, [this](int minutes) {
        if (m_notifyMinutes.set)
            m_notifyMinutes.set(minutes, m_event);
    });
    lead->addWidget(m_lead);
    column->addLayout(lead);

    // m_meetingButton is assigned only for an event that has a link.
    if (event.meetingURL) {
        m_meetingButton = new MeetingLinkButton(*event.meetingURL, opener);
        column->addWidget(m_meetingButton);
    }
    // Gives the control its first value, so it has to come after m_lead is created.
    refresh();
}

void CalendarEventAgendaRow::refresh()
{
    if (m_notifyMinutes.get)
        m_lead->setValue(m_notifyMinutes.get(m_event));
    // Repainting the row also repaints the children lying over it, and that makes their
    // whileRunning() colours look at the clock again. Nothing in this class starts a timer, so a
    // start or end shows at the next repaint.
    update();
}

// Wraps two colours into one that picks between them when it is painted. The closure keeps this,
// so give it only to widgets that the row owns.
CardColor CalendarEventAgendaRow::whileRunning(CardColor running, CardColor otherwise) const
{
    return [this, running, otherwise](TovikColorScheme scheme) {
        return isInProgress(m_event, m_clock.now()) ? running(scheme) : otherwise(scheme);
    };
}

bool CalendarEventAgendaRow::isInProgress(const CalendarEvent &event, const QDateTime &now)
{
    // Both ends count: an event from 10:00 to 10:30 is in progress at exactly 10:00 and at exactly
    // 10:30, but not a millisecond later. Of two events back to back, both are in progress at the
    // shared instant.
    return event.startDate <= now && event.endDate >= now;
}

QString CalendarEventAgendaRow::timeRange(const CalendarEvent &event)
{
    return LocaleDates::shortTime(event.startDate) + QStringLiteral(" - ") + LocaleDates::shortTime(event.endDate);
}

// Gives the location without outer white space, so " Room 4 " becomes "Room 4", and nullopt when
// nothing is left.
std::optional<QString> CalendarEventAgendaRow::cleanedLocation(const CalendarEvent &event)
{
    if (!event.location)
        return std::nullopt;
    const QString trimmed = event.location->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
