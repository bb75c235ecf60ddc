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

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString text(const QString &english)
{
    return L10n::text(english, english);
}

// What lies beside the start time in its line: the row's spacing after the
// marker, the card's padding, the spacing after the circles and the pill's
// own padding, clock and spacing.
constexpr int rowSpacing = 12;
constexpr int cardPadding = 12;
constexpr int topSpacing = 8;
constexpr int pillPadding = 9;
constexpr int clockSide = 12;
constexpr int pillSpacing = 5;
// The start times of an agenda share one size, the one at which the widest
// is whole beside its guests' circles; never under this share of their own.
constexpr double startMinimumScale = 0.6;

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
    row->setSpacing(rowSpacing);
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
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(11);
    row->addWidget(card, 1);

    // Attendees and the start-time pill.
    auto *top = new QHBoxLayout;
    top->setSpacing(topSpacing);
    m_attendees = new AttendeeInitialsStack(event.attendeeInitials, event.attendeeCount);
    m_attendees->setVisible(!event.attendeeInitials.isEmpty());
    top->addWidget(m_attendees);
    auto *pill = new KitBox(KitBox::capsule);
    pill->setFill(whileRunning(KitPalette::role(&TovikStyle::surfaceRaised, 0.58),
                               KitPalette::role(&TovikStyle::surface, 0.5)));
    pill->setStroke(whileRunning(KitPalette::module(RailModule::calendar, 0.28),
                                 KitPalette::role(&TovikStyle::hairline, 0.22)),
                    0.7);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(pillPadding, 6, pillPadding, 6);
    pillRow->setSpacing(pillSpacing);
    pillRow->addWidget(new CardSymbol(QStringLiteral("clock"), 10, content, QSize(clockSide, clockSide)));
    auto *start = new KitText(m_startFont, content);
    m_start = start;
    start->setText(LocaleDates::shortTime(event.startDate));
    // Three circles, the overflow circle and the pill leave the time less
    // room than it needs in a card of the panel's width: it gives way
    // first, by shrinking, rather than push the card past the panel.
    start->setObjectName(QStringLiteral("calendar.startTime"));
    start->setMinimumScale(startMinimumScale);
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

int CalendarEventAgendaRow::startTimeFit(int width) const
{
    int room = width - m_marker->width() - rowSpacing - 2 * cardPadding - 2 * pillPadding - clockSide - pillSpacing;
    if (!m_event.attendeeInitials.isEmpty())
        room -= m_attendees->width() + topSpacing;
    // Measured at each size rather than scaled: advances do not shrink in
    // step with the size. The text asks a pixel more than its advance.
    const int least = int(std::ceil(m_startFont.pixelSize() * startMinimumScale - 1e-6));
    QFont font = m_startFont;
    for (int size = m_startFont.pixelSize(); size > least; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(m_start->text()) + 1 <= room)
            return size;
    }
    return least;
}

void CalendarEventAgendaRow::setStartTimeSize(int pixelSize)
{
    QFont font = m_startFont;
    font.setPixelSize(std::clamp(pixelSize, 1, m_startFont.pixelSize()));
    if (font == m_start->textFont())
        return;
    m_start->setTextFont(font);
    // The list's size is the one every pill keeps: past it a time is cut,
    // in its own row alone, rather than drawn smaller than the others.
    m_start->setMinimumScale(1.0);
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
