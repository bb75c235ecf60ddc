#include "TopDockRail.h"

#include "CalendarEdgeNotification.h"
#include "ClipboardEdgePulse.h"
#include "FocusEdgeNotification.h"
#include "PrayerEdgeNotification.h"
#include "RailMotion.h"
#include "RailTransition.h"
#include "ReminderEdgeNotification.h"
#include "theme/TovikStyle.h"

#include "EdgeHandle.h"
#include "EdgeHandleButton.h"
#include "RailVerticalAlignment.h"
#include "state/AppState.h"
#include "core/RailLayout.h"

TopDockRail::TopDockRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_handleButton(new EdgeHandleButton(state, this))
{
    const auto add = [this](Content content, QWidget *view) {
        m_cards.emplace(content, std::make_unique<RailTransition>(view));
    };
    add(Content::calendarCard, new CalendarEdgeNotification(state, this));
    add(Content::prayerCard, new PrayerEdgeNotification(state, this));
    add(Content::reminderCard, new ReminderEdgeNotification(state, this));
    add(Content::focusCard, new FocusEdgeNotification(state, this));
    // The pulse hangs below the handle, in front of it.
    m_pulse = std::make_unique<RailTransition>(new ClipboardEdgePulse(state, this));
    m_pomodoroAlertVisible = state.pomodoroAlertVisible();
    m_clipboardPulseActive = state.clipboardPulseActive();
    connect(&m_state, &AppState::changed, this, &TopDockRail::refresh);
    refresh();
}

TopDockRail::~TopDockRail() = default;

QWidget *TopDockRail::contentWidget(Content content) const
{
    const auto it = m_cards.find(content);
    return it == m_cards.end() ? nullptr : it->second->view();
}

ClipboardEdgePulse *TopDockRail::clipboardPulse() const
{
    return static_cast<ClipboardEdgePulse *>(m_pulse->view());
}

TopDockRail::Content TopDockRail::content(const AppState &state)
{
    if (state.activeCalendarAlert())
        return Content::calendarCard;
    if (state.activePrayerAlert())
        return Content::prayerCard;
    if (state.activeReminderAlert())
        return Content::reminderCard;
    if (state.pomodoroAlertVisible())
        return Content::focusCard;
    return Content::handleGroup;
}

QRectF TopDockRail::cardRect(const AppState &state, double panelWidth)
{
    QSizeF size;
    switch (content(state)) {
    case Content::calendarCard:
    case Content::focusCard: size = QSizeF(318, 76); break;
    case Content::prayerCard:
    case Content::reminderCard: size = QSizeF(332, 82); break;
    case Content::handleGroup: return QRectF();
    }
    const double top = RailLayout::collapsedThickness() + 8;
    return QRectF(QPointF((panelWidth - size.width()) / 2, top), size);
}

QRectF TopDockRail::handleRect(double panelWidth)
{
    const QSizeF size = EdgeHandle::handleSize(RailEdge::top);
    return QRectF(QPointF((panelWidth - size.width()) / 2, 0), size);
}

QRectF TopDockRail::pulseRect(double panelWidth)
{
    const QSizeF size(106, 92);
    return QRectF(QPointF((panelWidth - size.width()) / 2, RailLayout::collapsedThickness()), size);
}

void TopDockRail::refresh()
{
    m_content = content(m_state);
    m_handleButton->setVisible(m_content == Content::handleGroup);
    if (m_content == Content::handleGroup)
        m_handleButton->setGeometry(pixelRect(handleRect(width())));

    // Only the focus card and the pulse animate their coming and going.
    const bool reduced = !isVisible() || RailMotion::reduceMotion(m_state);
    const bool animateCards = !reduced && m_state.pomodoroAlertVisible() != m_pomodoroAlertVisible;
    const bool animatePulse = !reduced && m_state.clipboardPulseActive() != m_clipboardPulseActive;
    m_pomodoroAlertVisible = m_state.pomodoroAlertVisible();
    m_clipboardPulseActive = m_state.clipboardPulseActive();
    const QRectF card = cardRect(m_state, width());
    for (const auto &[content, transition] : m_cards) {
        const bool shown = content == m_content;
        if (shown)
            transition->place(pixelRect(card).topLeft());
        // Cards come down from 10 above and leave upwards.
        if (!animateCards) {
            if (shown != transition->isShown())
                transition->setShown(shown);
        } else if (shown) {
            transition->arrive(QPointF(0, -10), TovikStyle::smooth(), false);
        } else {
            transition->leave(QPointF(0, -10), TovikStyle::smooth(), false);
        }
    }
    const bool pulse = m_content == Content::handleGroup && m_state.clipboardPulseActive();
    const QRect pulseFrame = pixelRect(pulseRect(width()));
    m_pulse->view()->resize(pulseFrame.size());
    m_pulse->place(pulseFrame.topLeft());
    if (!animatePulse) {
        if (pulse != m_pulse->isShown())
            m_pulse->setShown(pulse);
    } else if (pulse) {
        m_pulse->arrive(QPointF(), TovikStyle::smooth(), false);
    } else {
        m_pulse->leave(QPointF(), TovikStyle::smooth(), false);
    }
}

void TopDockRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}
