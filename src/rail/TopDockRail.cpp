#include "TopDockRail.h"

#include "EdgeHandle.h"
#include "EdgeHandleButton.h"
#include "RailVerticalAlignment.h"
#include "core/AppState.h"
#include "core/RailLayout.h"

TopDockRail::TopDockRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_handleButton(new EdgeHandleButton(state, this))
{
    connect(&m_state, &AppState::changed, this, &TopDockRail::refresh);
    refresh();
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
}

void TopDockRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}
