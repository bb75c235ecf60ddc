#include "DockRail.h"

#include "CalendarEdgeAlert.h"
#include "ClipboardEdgePulse.h"
#include "PomodoroEdgeAlert.h"
#include "PrayerEdgeAlert.h"
#include "RailMotion.h"
#include "RailTransition.h"
#include "ReminderEdgeAlert.h"
#include "theme/TovikStyle.h"

#include "EdgeHandle.h"
#include "EdgeHandleButton.h"
#include "RailVerticalAlignment.h"
#include "state/AppState.h"
#include "core/RailLayout.h"


DockRail::DockRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_handleButton(new EdgeHandleButton(state, this))
{
    m_pomodoroAlertVisible = state.pomodoroAlertVisible();
    m_clipboardPulseActive = state.clipboardPulseActive();
    connect(&m_state, &AppState::changed, this, &DockRail::refresh);
    refresh();
}

DockRail::~DockRail() = default;

QWidget *DockRail::makeView(Content content)
{
    switch (content) {
    case Content::calendarAlert: return new CalendarEdgeAlert(m_state, this);
    case Content::prayerAlert: return new PrayerEdgeAlert(m_state, this);
    case Content::reminderAlert: return new ReminderEdgeAlert(m_state, this);
    case Content::pomodoroAlert: return new PomodoroEdgeAlert(m_state, this);
    case Content::clipboardPulse: return new ClipboardEdgePulse(m_state, this);
    case Content::handle: break;
    }
    return nullptr;
}

QWidget *DockRail::contentWidget(Content content) const
{
    const auto it = m_views.find(content);
    return it == m_views.end() ? nullptr : it->second->view();
}

DockRail::Content DockRail::content(const AppState &state)
{
    if (state.activeCalendarAlert())
        return Content::calendarAlert;
    if (state.activePrayerAlert())
        return Content::prayerAlert;
    if (state.activeReminderAlert())
        return Content::reminderAlert;
    if (state.pomodoroAlertVisible())
        return Content::pomodoroAlert;
    if (state.clipboardPulseActive())
        return Content::clipboardPulse;
    return Content::handle;
}

QRectF DockRail::contentRect(const AppState &state, const QSizeF &panel)
{
    QSizeF size;
    switch (content(state)) {
    case Content::calendarAlert:
    case Content::prayerAlert:
    case Content::reminderAlert:
    case Content::pomodoroAlert: size = QSizeF(430 * RailLayout::scaleFactor(), 112); break;
    // The pulse tile and its rings, kept 10 clear of the screen edge.
    case Content::clipboardPulse: size = QSizeF(106 + 10, 92); break;
    case Content::handle: size = EdgeHandle::handleSize(state.railEdge()); break;
    }
    return alignedRect(railAlignment(state.railVerticalPosition(), state.railEdge()), size,
                       QRectF(QPointF(0, 0), panel));
}

void DockRail::refresh()
{
    m_content = content(m_state);
    // Each alert's view is made when it first comes: most launches show
    // none, and the collapsed rail maps sooner without them.
    if (m_content != Content::handle && !m_views.count(m_content))
        m_views.emplace(m_content, std::make_unique<RailTransition>(makeView(m_content)));
    m_handleButton->setVisible(m_content == Content::handle);
    if (m_content == Content::handle)
        m_handleButton->setGeometry(pixelRect(contentRect(m_state, size())));

    // Only the focus alert and the pulse animate their coming and going;
    // the other alerts switch at once.
    const bool animated = isVisible() && !RailMotion::reduceMotion(m_state) &&
                          (m_state.pomodoroAlertVisible() != m_pomodoroAlertVisible ||
                           m_state.clipboardPulseActive() != m_clipboardPulseActive);
    m_pomodoroAlertVisible = m_state.pomodoroAlertVisible();
    m_clipboardPulseActive = m_state.clipboardPulseActive();
    for (const auto &[content, transition] : m_views) {
        if (content == m_content) {
            const QRect frame = pixelRect(contentRect(m_state, size()));
            transition->view()->resize(frame.size());
            transition->place(frame.topLeft());
        }
        // The alerts come from and go 14 to the right on both edges.
        const QPointF offset = content == Content::clipboardPulse ? QPointF() : QPointF(14, 0);
        if (!animated) {
            if ((content == m_content) != transition->isShown())
                transition->setShown(content == m_content);
        } else if (content == m_content) {
            transition->arrive(offset, TovikStyle::smooth(), false);
        } else {
            transition->leave(offset, TovikStyle::smooth(), false);
        }
    }
}

void DockRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}
