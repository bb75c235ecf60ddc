#include "DockRail.h"

#include "EdgeHandle.h"
#include "EdgeHandleButton.h"
#include "RailVerticalAlignment.h"
#include "core/AppState.h"
#include "core/RailLayout.h"


DockRail::DockRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_handleButton(new EdgeHandleButton(state, this))
{
    connect(&m_state, &AppState::changed, this, &DockRail::refresh);
    refresh();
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
    m_handleButton->setVisible(m_content == Content::handle);
    if (m_content == Content::handle)
        m_handleButton->setGeometry(pixelRect(contentRect(m_state, size())));
}

void DockRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}
