#include "RailWindowController.h"

#include "RailChromeState.h"
#include "RailPanelGeometry.h"
#include "RailTargetScreens.h"
#include "state/AppState.h"
#include "core/RailLayout.h"
#include "base/Clock.h"
#include "platform/Screens.h"

#include <QSet>

using namespace std::chrono_literals;

namespace {

// A collapsing side rail keeps its wide frame this long, so the views can
// slide out before the panel narrows.
constexpr auto delayedShrink = 200ms;

} // namespace

RailWindowController::RailWindowController(AppState &state, Clock &clock, Screens &screens, PanelFactory makePanel)
    : m_state(state)
    , m_clock(clock)
    , m_screens(screens)
    , m_makePanel(std::move(makePanel))
{
}

RailWindowController::~RailWindowController()
{
    cancelPendingWork();
    for (auto &[name, panel] : m_panels)
        panel->closePanel();
}

void RailWindowController::createRailWindows()
{
    m_previousEdge = m_state.railEdge();
    reconcileRailWindows(false);
}

void RailWindowController::reconcileRailWindows(bool animated)
{
    // The frame update below supersedes a pending one.
    m_layoutWork.cancel();

    const QList<ScreenInfo> targets =
        RailTargetScreens::choose(m_state.railDisplayMode(), m_screens.screens(), m_screens.pointerLocation());
    QSet<QString> wanted;
    for (const ScreenInfo &screen : targets) {
        if (screen.hasIdentity())
            wanted.insert(screen.name);
    }

    for (auto entry = m_panels.begin(); entry != m_panels.end();) {
        if (wanted.contains(entry->first)) {
            ++entry;
            continue;
        }
        // Its pending shrink goes with it.
        m_resizeTimers.erase(entry->first);
        entry->second->closePanel();
        entry = m_panels.erase(entry);
    }

    for (const ScreenInfo &screen : targets) {
        if (screen.hasIdentity() && !m_panels.count(screen.name))
            m_panels[screen.name] = makeRailWindow(screen);
    }

    updateRailWindowFrames(animated);
    orderFrontRailWindows();
}

RailPanelWindow *RailWindowController::makeRailWindow(const ScreenInfo &screen)
{
    const RailChromeState chrome = RailChromeState::of(m_state);
    const QRectF frame = RailPanelGeometry::windowFrame(chrome, screen.visibleFrame);
    RailPanelWindow *panel = m_makePanel(screen, frame);
    const double c = RailLayout::collapsedThickness();
    panel->setSizeLimits(QSizeF(c, c), screen.visibleFrame.size());
    panel->setIgnoresMouseEvents(chrome.shouldIgnoreMouseEvents());
    panel->orderFront();
    return panel;
}

void RailWindowController::requestRailWindowFrameUpdate()
{
    cancelRailResizes();
    m_layoutWork = m_clock.after(0ms, [this] {
        m_layoutWork = ScheduledWork();
        updateRailWindowFrames(true);
    });
}

void RailWindowController::updateRailWindowFrames(bool animated)
{
    cancelRailResizes();
    const RailChromeState chrome = RailChromeState::of(m_state);
    const QList<ScreenInfo> screens = m_screens.screens();
    const double c = RailLayout::collapsedThickness();

    for (const auto &[name, window] : m_panels) {
        std::optional<ScreenInfo> screen = RailTargetScreens::named(screens, name);
        if (!screen)
            screen = RailTargetScreens::named(screens, window->screenName());
        if (!screen && !screens.isEmpty())
            screen = screens.first();
        if (!screen)
            continue;

        const QRectF visible = screen->visibleFrame;
        const QRectF target = RailPanelGeometry::windowFrame(chrome, visible);
        window->setSizeLimits(QSizeF(c, c), visible.size());
        window->setIgnoresMouseEvents(chrome.shouldIgnoreMouseEvents());
        if (window->frame() == target) {
            // Puts back a panel something moved behind the shell's back.
            window->setFrame(target);
            continue;
        }

        const bool narrowingCollapsedSide = animated && m_previousEdge == chrome.edge && chrome.edge != RailEdge::top &&
                                            !chrome.isExpanded && window->frame().width() > target.width();
        if (!narrowingCollapsedSide) {
            window->setFrame(target);
            continue;
        }
        const QString key = name;
        m_resizeTimers[key] = m_clock.after(delayedShrink, [this, key, target] {
            // Opened again meanwhile: the wide frame is the right one.
            if (m_state.isExpanded())
                return;
            if (RailPanelWindow *stillThere = panel(key))
                stillThere->setFrame(target);
            m_resizeTimers.erase(key);
            requestHoverUpdate();
        });
    }
    m_previousEdge = chrome.edge;
}

void RailWindowController::cancelRailResizes()
{
    m_resizeTimers.clear();
}

void RailWindowController::orderFrontRailWindows()
{
    for (const auto &[name, panel] : m_panels)
        panel->orderFront();
}

void RailWindowController::cancelPendingWork()
{
    cancelRailResizes();
    m_layoutWork.cancel();
}

RailPanelWindow *RailWindowController::railPanelForPointer(const QPointF &pointer) const
{
    if (m_panels.empty())
        return nullptr;
    const std::optional<ScreenInfo> under = RailTargetScreens::containing(m_screens.screens(), pointer);
    if (under && under->hasIdentity()) {
        if (RailPanelWindow *onIt = panel(under->name))
            return onIt;
    }
    return m_panels.begin()->second;
}

std::optional<ScreenInfo> RailWindowController::screenForPanel(const RailPanelWindow &panel) const
{
    const QList<ScreenInfo> screens = m_screens.screens();
    if (std::optional<ScreenInfo> own = RailTargetScreens::named(screens, panel.screenName()))
        return own;
    if (std::optional<ScreenInfo> under = RailTargetScreens::containing(screens, m_screens.pointerLocation()))
        return under;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

std::optional<ScreenInfo> RailWindowController::screenNamed(const QString &name) const
{
    return RailTargetScreens::named(m_screens.screens(), name);
}

RailPanelWindow *RailWindowController::panel(const QString &screenName) const
{
    const auto found = m_panels.find(screenName);
    return found == m_panels.end() ? nullptr : found->second;
}

bool RailWindowController::hasPendingShrink(const QString &screenName) const
{
    const auto found = m_resizeTimers.find(screenName);
    return found != m_resizeTimers.end() && found->second.isPending();
}

void RailWindowController::requestHoverUpdate()
{
    if (onHoverUpdateNeeded)
        onHoverUpdateNeeded();
}
