#include "TopExpandedRail.h"

#include "CalendarEdgeNotification.h"
#include "FocusEdgeNotification.h"
#include "ModuleDetailPanel.h"
#include "PrayerEdgeNotification.h"
#include "RailMotion.h"
#include "RailTransition.h"
#include "ReminderEdgeNotification.h"
#include "TopExpandedToolStrip.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "theme/TovikStyle.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr double dragMinimumDistance = 20;
constexpr double hideUpward = -70;
// Below the card, inside the panel, as at the side edges.
constexpr double cardMargin = 10;

} // namespace

struct TopExpandedRail::Alert
{
    RailModule module;
    EdgeNotificationCard *card;
    RailTransition transition;
};

TopExpandedRail::TopExpandedRail(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_strip(new TopExpandedToolStrip(state, this))
    , m_panel(new ModuleDetailPanel(state, state.selectedModule(), this))
    , m_shownModule(state.selectedModule())
{
    setAttribute(Qt::WA_TranslucentBackground);
    const auto addAlert = [this](RailModule module, EdgeNotificationCard *card) {
        card->resize(EdgeNotificationCard::cardSize(module));
        m_alerts.push_back(std::make_unique<Alert>(Alert{module, card, RailTransition(card)}));
    };
    addAlert(RailModule::calendar, new CalendarEdgeNotification(state, this));
    addAlert(RailModule::prayers, new PrayerEdgeNotification(state, this));
    addAlert(RailModule::reminders, new ReminderEdgeNotification(state, this));
    addAlert(RailModule::focus, new FocusEdgeNotification(state, this));
    const std::optional<RailModule> shown = expandedNotification(state);
    for (const auto &alert : m_alerts)
        alert->transition.setShown(shown == alert->module);
    m_strip->raise();
    connect(&m_state, &AppState::changed, this, &TopExpandedRail::stateChanged);
}

TopExpandedRail::~TopExpandedRail() = default;

std::optional<RailModule> TopExpandedRail::expandedNotification(const AppState &state)
{
    if (state.activeCalendarAlert())
        return RailModule::calendar;
    if (state.activePrayerAlert())
        return RailModule::prayers;
    if (state.activeReminderAlert())
        return RailModule::reminders;
    if (state.pomodoroAlertVisible())
        return RailModule::focus;
    return std::nullopt;
}

TopExpandedRail::Geometry TopExpandedRail::geometry(const AppState &state, const QSizeF &panel)
{
    const double s = RailLayout::scaleFactor();
    Geometry g;
    const double inset = 16 * s;
    g.strip = QRectF(inset, 0, std::max(panel.width() - 2 * inset, 0.0), 74 * s);
    const double top = g.strip.bottom() + rowGap;
    // On a screen too short for the whole card (the panel is at most the
    // visible height less 36), the card gives up height rather than run
    // past the panel's edge, cut square there.
    const QSizeF card(318 * s, std::min(500 * s, std::max(panel.height() - top - cardMargin, 0.0)));
    const std::optional<RailModule> alert = expandedNotification(state);
    const QSizeF alertSize = alert ? QSizeF(EdgeNotificationCard::cardSize(*alert)) : QSizeF();
    const double rowWidth = card.width() + (alert ? alertGap + alertSize.width() : 0);
    const double left = panel.width() / 2 - rowWidth / 2;
    g.card = QRectF(QPointF(left, top), card);
    if (alert)
        g.notification = QRectF(QPointF(g.card.right() + alertGap, top), alertSize);
    return g;
}

bool TopExpandedRail::dragHides(QPointF translation)
{
    return translation.y() < hideUpward;
}

EdgeNotificationCard *TopExpandedRail::shownNotification() const
{
    for (const auto &alert : m_alerts) {
        if (alert->transition.isShown())
            return alert->card;
    }
    return nullptr;
}

void TopExpandedRail::stateChanged()
{
    const std::optional<RailModule> shown = expandedNotification(m_state);
    const bool reduced = RailMotion::reduceMotion(m_state) || !isVisible();
    for (const auto &alert : m_alerts) {
        if (shown == alert->module)
            alert->transition.arrive(QPointF(), TovikStyle::smooth(), reduced);
        else
            alert->transition.leave(QPointF(), TovikStyle::smooth(), reduced);
    }
    if (m_state.selectedModule() != m_shownModule) {
        m_shownModule = m_state.selectedModule();
        m_panel->setModule(m_shownModule);
    }
    relayout();
}

void TopExpandedRail::relayout()
{
    const Geometry g = geometry(m_state, QSizeF(size()));
    m_strip->setGeometry(QRect(int(std::lround(g.strip.left())) - ToolStrip::overhang, -ToolStrip::overhang,
                               int(std::lround(g.strip.width())) + 2 * ToolStrip::overhang,
                               int(std::lround(g.strip.height())) + 2 * ToolStrip::overhang));
    m_panel->setGeometry(g.card.toRect().marginsAdded(ModuleDetailPanel::glassMargins()));
    for (const auto &alert : m_alerts) {
        if (!g.notification.isEmpty() && alert->transition.isShown())
            alert->transition.place(g.notification.topLeft());
    }
    m_strip->raise();
}

void TopExpandedRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void TopExpandedRail::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    qApp->installEventFilter(this);
    // Expanding at the top edge: the card comes down from the edge, fading
    // in, with the strip already in place.
    if (RailMotion::reduceMotion(m_state))
        return;
    // Shown again before the last arrival ended: the new effect replaces
    // (and deletes) the one that arrival still drives, so it stops first.
    if (m_arrival)
        m_arrival->stop();
    auto *effect = new QGraphicsOpacityEffect(m_panel);
    m_panel->setGraphicsEffect(effect);
    auto *arrival = new QVariantAnimation(m_panel);
    m_arrival = arrival;
    arrival->setDuration(expandDurationMilliseconds);
    arrival->setEasingCurve(QEasingCurve::OutCubic);
    arrival->setStartValue(0.0);
    arrival->setEndValue(1.0);
    const QRect rest = m_panel->geometry();
    // The glass comes down its own height; the shadow's room around it
    // moves along.
    const int travel = rest.bottom() - ModuleDetailPanel::glassMargins().bottom();
    connect(arrival, &QVariantAnimation::valueChanged, m_panel, [this, effect, rest, travel](const QVariant &value) {
        const double t = value.toDouble();
        effect->setOpacity(t);
        m_panel->move(rest.x(), int(std::lround(rest.y() - (1 - t) * travel)));
    });
    connect(arrival, &QVariantAnimation::finished, m_panel, [this] {
        m_panel->setGraphicsEffect(nullptr);
        relayout();
    });
    arrival->start(QAbstractAnimation::DeleteWhenStopped);
}

void TopExpandedRail::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    m_pressed = false;
}

bool TopExpandedRail::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !(widget == this || isAncestorOf(widget)))
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressPosition = mouse->globalPosition();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pressed && mouse->button() == Qt::LeftButton) {
            m_pressed = false;
            const QPointF translation = mouse->globalPosition() - m_pressPosition;
            if (std::hypot(translation.x(), translation.y()) >= dragMinimumDistance && dragHides(translation))
                m_state.hideToEdge();
        }
    }
    return false;
}
