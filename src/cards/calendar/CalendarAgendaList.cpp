/*
 * Shows one day's events as rows that are made in batches. setDay() either refreshes the rows in
 * place or clears them and makes the first batch; makeRows() then queues growIfSeen(), which
 * measures the last row against the scroll area and calls makeRows() again while the end is near.
 * Scrolling, a changed scroll range and being shown start the same check. The number of rows under
 * m_rows is the only record of how far the list has got. Row resizes pass through the event
 * filter, which keeps the start times at one shared size.
 */
#include "cards/calendar/CalendarAgendaList.h"

#include "cards/calendar/CalendarEmptyAgendaRow.h"
#include "kit/KitText.h"
#include "core/LocaleDates.h"
#include "core/L10n.h"
#include "kit/KitTransition.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// How far a day's list rises as it comes and sinks as it goes.
constexpr int daySwapDrop = 6;

} // namespace

CalendarAgendaList::CalendarAgendaList(LeadMinutesBinding notifyMinutes, Clock &clock, UrlOpener *opener,
                                       QWidget *parent)
    : KitBox(14, parent)
    , m_notifyMinutes(std::move(notifyMinutes))
    , m_clock(clock)
    , m_opener(opener)
{
    setFill(KitPalette::role(&TovikStyle::surface, 0.36));
    setStroke(KitPalette::role(&TovikStyle::hairline, 0.26), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(9);
    auto *header = new QHBoxLayout;
    auto *events = new KitText(RailPainting::font(12, QFont::Bold), KitPalette::role(&TovikStyle::text));
    events->setText(L10n::text(QStringLiteral("Events"), QStringLiteral("Events")));
    header->addWidget(events);
    header->addStretch(1);
    m_date = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    header->addWidget(m_date);
    column->addLayout(header);
    m_rows = new QWidget(this);
    m_rows->setAttribute(Qt::WA_TranslucentBackground);
    m_rowLayout = new QVBoxLayout(m_rows);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    column->addWidget(m_rows);
}

QList<CalendarEventAgendaRow *> CalendarAgendaList::rows() const
{
    return m_rows->findChildren<CalendarEventAgendaRow *>(Qt::FindDirectChildrenOnly);
}

void CalendarAgendaList::setDay(const CalendarDayGroup &day, bool isToday, bool reduceMotion)
{
    m_date->setText(LocaleDates::monthDay(day.day));
    // The rows are still refreshed here, since what they read through the lead minutes binding or
    // the clock can change while the events stay equal. m_hasDay keeps the first call from taking
    // this way out.
    if (m_hasDay && day.id() == m_dayID && day.events == m_events && isToday == m_isToday) {
        for (CalendarEventAgendaRow *row : rows())
            row->refresh();
        return;
    }
    // Only a change from one day to another is animated: the first day, or new events on the same
    // day, appear without a transition.
    const bool newDay = m_hasDay && day.id() != m_dayID;
    m_hasDay = true;
    m_dayID = day.id();
    // Kept as a member because later batches read from it long after this call has returned.
    m_events = day.events;
    m_isToday = isToday;

    // The exit has to start while the old rows are still in place, so it comes before they are
    // cleared.
    if (newDay)
        KitTransition::leave(m_rows, QPoint(0, daySwapDrop), TovikStyle::smooth(), reduceMotion);
    // A row's own control may be what changed the day.
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so the two are disposed of
        // separately.
        DeferredRemoval::remove(item->widget());
        delete item;
    }
    if (day.events.isEmpty())
        m_rowLayout->addWidget(new CalendarEmptyAgendaRow(isToday, m_rows));
    else
        makeRows(rowBatch);
    if (newDay)
        KitTransition::enter(m_rows, QPoint(0, daySwapDrop), TovikStyle::smooth(), reduceMotion);
}

void CalendarAgendaList::makeRows(qsizetype count)
{
    // The count of rows doubles as the index of the next event: with 12 made of 30, a batch of 12
    // covers 12 to 23 and the next one 24 to 29. Rows of an earlier day must therefore no longer
    // be direct children of m_rows when this runs.
    const qsizetype made = rows().size();
    const qsizetype upTo = std::min(m_events.size(), made + count);
    for (qsizetype i = made; i < upTo; ++i) {
        // The last flag is tested against the whole day, not the batch, so a row that merely ends
        // a batch isn't marked as the day's last.
        auto *row = new CalendarEventAgendaRow(m_events[i], m_notifyMinutes, i == 0, i == m_events.size() - 1,
                                               m_clock, m_opener, m_rows);
        m_rowLayout->addWidget(row);
        // Each row's new width may change the size the start times share.
        row->installEventFilter(this);
        // When the parent is already on screen, a new child stays hidden and takes no room until
        // it is shown.
        row->show();
    }
    // Queued rather than called, so the event loop gets a turn to lay out the new rows before
    // their positions are measured.
    if (upTo < m_events.size())
        QTimer::singleShot(0, this, &CalendarAgendaList::growIfSeen);
}

void CalendarAgendaList::showEvent(QShowEvent *event)
{
    KitBox::showEvent(event);
    // Checks made while the list was hidden stopped at isVisible(), so growth has to be started
    // again here.
    QTimer::singleShot(0, this, &CalendarAgendaList::growIfSeen);
}

bool CalendarAgendaList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && qobject_cast<CalendarEventAgendaRow *>(watched))
        evenStartTimes();
    return KitBox::eventFilter(watched, event);
}

void CalendarAgendaList::evenStartTimes()
{
    const QList<CalendarEventAgendaRow *> made = rows();
    // The smallest fit wins: rows that could take 13, 11 and 12 all get 11. Without rows neither
    // loop runs, so the starting maximum is never handed on.
    int size = std::numeric_limits<int>::max();
    for (const CalendarEventAgendaRow *row : made)
        size = std::min(size, row->startTimeFit(row->width()));
    for (CalendarEventAgendaRow *row : made)
        row->setStartTimeSize(size);
}

void CalendarAgendaList::growIfSeen()
{
    const QList<CalendarEventAgendaRow *> made = rows();
    // Also guards made.last() below, as a free day has no event rows.
    if (made.isEmpty() || made.size() >= m_events.size())
        return;
    // Looked up late because the list may not yet have its final parent when constructed. The
    // signals are connected only on finding the area, so repeated checks don't connect them twice;
    // if the area is destroyed, the pointer turns null and the search runs again.
    if (!m_scrollArea) {
        for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(above)) {
                m_scrollArea = area;
                connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &CalendarAgendaList::growIfSeen);
                connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CalendarAgendaList::growIfSeen);
                break;
            }
        }
    }
    // Outside a scroll area only the first batch is made.
    if (!m_scrollArea || !isVisible())
        return;
    QWidget *view = m_scrollArea->viewport();
    const CalendarEventAgendaRow *last = made.last();
    // In the viewport's coordinates, 0 is its top edge. With a view 400 high, a last row ending at
    // 800 or above brings another batch; one ending at 801 waits for scrolling or a range change.
    const int bottom = last->mapTo(view, QPoint(0, last->height())).y();
    if (bottom <= 2 * view->height())
        makeRows(rowBatch);
}

