#include "ExpandedRail.h"

#include "CalendarEdgeNotification.h"
#include "ExpandedToolStrip.h"
#include "FloatingConnector.h"
#include "FocusEdgeNotification.h"
#include "ModuleDetailPanel.h"
#include "PrayerEdgeNotification.h"
#include "RailMotion.h"
#include "RailTransition.h"
#include "RailVerticalAlignment.h"
#include "ReminderEdgeNotification.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// A drag counts from 20 points on; it hides the rail past 70 to the right
// or 110 to the left, on either edge.
constexpr double dragMinimumDistance = 20;
constexpr double hideRightward = 70;
constexpr double hideLeftward = -110;
constexpr double cardMargin = 10;
constexpr double alertGap = 12;

QRectF centred(QPointF centre, QSizeF size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

bool isAlertSet(const AppState &state, RailModule module)
{
    switch (module) {
    case RailModule::focus: return state.pomodoroAlertVisible();
    case RailModule::calendar: return state.activeCalendarAlert().has_value();
    case RailModule::prayers: return state.activePrayerAlert().has_value();
    case RailModule::reminders: return state.activeReminderAlert().has_value();
    default: return false;
    }
}

} // namespace

struct ExpandedRail::Alert
{
    RailModule module;
    EdgeNotificationCard *card;
    RailTransition transition;
};

ExpandedRail::ExpandedRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_connector(new FloatingConnector(this))
    , m_panel(new ModuleDetailPanel(state, state.selectedModule(), this))
    , m_strip(nullptr)
    , m_shownModule(state.selectedModule())
{
    setAttribute(Qt::WA_TranslucentBackground);
    const auto addAlert = [this](RailModule module, EdgeNotificationCard *card) {
        card->resize(EdgeNotificationCard::cardSize(module));
        m_alerts.push_back(std::make_unique<Alert>(Alert{module, card, RailTransition(card)}));
    };
    addAlert(RailModule::focus, new FocusEdgeNotification(state, this));
    addAlert(RailModule::calendar, new CalendarEdgeNotification(state, this));
    addAlert(RailModule::prayers, new PrayerEdgeNotification(state, this));
    addAlert(RailModule::reminders, new ReminderEdgeNotification(state, this));
    for (const auto &alert : m_alerts)
        alert->transition.setShown(isAlertSet(state, alert->module));
    m_strip = new ExpandedToolStrip(state, geometry(state, QSizeF(size())).layout, this);
    m_strip->raise();
    connect(&m_state, &AppState::changed, this, &ExpandedRail::stateChanged);
    followSelection(false);
}

ExpandedRail::~ExpandedRail() = default;

bool ExpandedRail::reduceMotion() const
{
    return RailMotion::reduceMotion(m_state);
}

double ExpandedRail::railWidth(const AppState &state)
{
    const bool widened = state.activePrayerAlert() || state.activeReminderAlert();
    return RailLayout::expandedSideWidth() + (widened ? RailLayout::alertWidening() : 0);
}

double ExpandedRail::buttonCenterY(const AppState &state, const RailLayout::SideToolbarLayout &layout,
                                   RailModule module)
{
    const int index = std::max<int>(0, int(state.visibleRailModules().indexOf(module)));
    return (layout.panelHeight - layout.height) / 2 + layout.padding + layout.iconHeight / 2 +
           (layout.iconHeight + layout.spacing) * index;
}

ExpandedRail::Geometry ExpandedRail::geometry(const AppState &state, const QSizeF &panel)
{
    const double s = RailLayout::scaleFactor();
    Geometry g;
    g.layout = RailLayout::sideToolbarLayout(panel.height(), int(state.visibleRailModules().size()),
                                             state.showMinimizeAllAppsButton());
    g.width = railWidth(state);
    const double P = g.layout.panelHeight;
    g.frame = alignedRect(railAlignment(state.railVerticalPosition(), state.railEdge()), QSizeF(g.width, P),
                          QRectF(QPointF(), panel));
    const bool left = state.railEdge() == RailEdge::left;
    const double stripX = left ? 53 * s : g.width - 53 * s;
    const double cardX = left ? 266 * s : g.width - 266 * s;
    const QPointF origin = g.frame.topLeft();

    g.strip = centred(origin + QPointF(stripX, P / 2), QSizeF(74 * s, g.layout.height));
    const double cardHeight = std::min(std::max(P - 20, 0.0), 500 * s);
    g.selectedY = buttonCenterY(state, g.layout, state.selectedModule());
    // Centred on the selected button, 10 inside the frame; the bottom wins.
    const double cardY = std::min(P - cardHeight / 2 - cardMargin, std::max(g.selectedY, cardHeight / 2 + cardMargin));
    g.card = centred(origin + QPointF(cardX, cardY), QSizeF(318 * s, cardHeight));

    const auto alertX = [&](double alertWidth) {
        return left ? cardX + 159 * s + alertGap + alertWidth / 2 : cardX - 159 * s - alertGap - alertWidth / 2;
    };
    const auto at = [&](RailModule module, double x) {
        const QSize size = EdgeNotificationCard::cardSize(module);
        return centred(origin + QPointF(x, buttonCenterY(state, g.layout, module)), QSizeF(size));
    };
    // Each alert card lines up with its own button, over the detail card
    // where that is its column, whatever the card shows beneath.
    g.focusCard = at(RailModule::focus, cardX);
    g.calendarCard = at(RailModule::calendar, cardX);
    g.prayerCard = at(RailModule::prayers, alertX(332));
    g.reminderCard = at(RailModule::reminders, alertX(332));
    return g;
}

bool ExpandedRail::dragHides(QPointF translation)
{
    return translation.x() > hideRightward || translation.x() < hideLeftward;
}

EdgeNotificationCard *ExpandedRail::notificationCard(RailModule module) const
{
    for (const auto &alert : m_alerts) {
        if (alert->module == module)
            return alert->card;
    }
    return nullptr;
}

bool ExpandedRail::showsNotification(RailModule module) const
{
    for (const auto &alert : m_alerts) {
        if (alert->module == module)
            return alert->transition.isShown();
    }
    return false;
}

void ExpandedRail::stateChanged()
{
    const bool reduced = reduceMotion();
    for (const auto &alert : m_alerts) {
        const bool set = isAlertSet(m_state, alert->module);
        if (set == alert->transition.isShown())
            continue;
        // In from 14 to the right, out by 8 to the right, on both edges; the
        // calendar card comes and goes without a motion of its own.
        const bool still = reduced || !isVisible() || alert->module == RailModule::calendar;
        if (set)
            alert->transition.arrive(QPointF(14, 0), TovikStyle::smooth(), still);
        else
            alert->transition.leave(QPointF(8, 0), TovikStyle::smooth(), still);
    }
    if (m_state.selectedModule() != m_shownModule) {
        m_shownModule = m_state.selectedModule();
        // The glide starts from where the card is before the new card is
        // built: a card may publish a change as it is made, and the layout
        // must not place the card at its end meanwhile.
        followSelection(isVisible());
        m_panel->setModule(m_shownModule);
    }
    relayout();
}

void ExpandedRail::followSelection(bool animated)
{
    const Geometry g = geometry(m_state, QSizeF(size()));
    const double cardFrom = m_cardY;
    const double connectorFrom = m_connectorY;
    const double cardTo = g.card.center().y() - g.frame.top();
    const double connectorTo = g.selectedY;
    if (m_selectionAnimation)
        m_selectionAnimation->stop();
    // The card and the connector glide to the new button with the rail's
    // motion, from the first step on.
    m_gliding = true;
    m_selectionAnimation = RailMotion::run(
        this, TovikStyle::railMotion(), !animated || reduceMotion(),
        [=, this](double t) {
            m_cardY = cardFrom + (cardTo - cardFrom) * t;
            m_connectorY = connectorFrom + (connectorTo - connectorFrom) * t;
            relayout();
        },
        [this] { m_gliding = false; });
}

void ExpandedRail::relayout()
{
    const Geometry g = geometry(m_state, QSizeF(size()));
    m_strip->setLayout(g.layout);
    m_strip->setGeometry(QRect(int(std::lround(g.strip.left())) - ToolStrip::overhang,
                               int(std::lround(g.strip.top())) - ToolStrip::overhang,
                               int(std::lround(g.strip.width())) + 2 * ToolStrip::overhang,
                               int(std::lround(g.strip.height())) + 2 * ToolStrip::overhang));
    if (!m_gliding) {
        m_cardY = g.card.center().y() - g.frame.top();
        m_connectorY = g.selectedY;
    }
    QRectF card = g.card;
    card.moveCenter(QPointF(g.card.center().x(), g.frame.top() + m_cardY));
    m_panel->setGeometry(card.toRect().marginsAdded(ModuleDetailPanel::glassMargins()));
    m_connector->setGeometry(g.frame.toRect());
    m_connector->setPlacement(m_state.selectedModule(), m_connectorY, m_state.railEdge());
    for (const auto &alert : m_alerts) {
        QRectF rest;
        switch (alert->module) {
        case RailModule::focus: rest = g.focusCard; break;
        case RailModule::calendar: rest = g.calendarCard; break;
        case RailModule::prayers: rest = g.prayerCard; break;
        default: rest = g.reminderCard; break;
        }
        alert->transition.place(rest.topLeft());
    }
    m_strip->raise();
}

void ExpandedRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ExpandedRail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // The drag across the rail is watched alongside whatever the children
    // do with the same pointer.
    qApp->installEventFilter(this);
}

void ExpandedRail::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    m_pressed = false;
}

bool ExpandedRail::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !(widget == this || isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPosition = mouse->globalPosition();
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressed && mouse->button() == Qt::LeftButton) {
            m_pressed = false;
            const QPointF translation = mouse->globalPosition() - m_pressPosition;
            if (std::hypot(translation.x(), translation.y()) >= dragMinimumDistance && dragHides(translation))
                m_state.hideToEdge();
        }
        break;
    }
    default: break;
    }
    return false;
}
