#include "AppDelegateTestHookHost.h"

#include "AppDelegate.h"
#include "RailPanelSet.h"
#include "RailShell.h"
#include "StatusMenu.h"

AppState *AppDelegateTestHookHost::state() const
{
    return m_delegate.state();
}

QWidget *AppDelegateTestHookHost::settingsWindow() const
{
    return m_delegate.settingsWindow();
}

QWidget *AppDelegateTestHookHost::onboardingWindow() const
{
    return m_delegate.onboardingWindow();
}

void AppDelegateTestHookHost::showSettingsWindow()
{
    m_delegate.showSettingsWindow();
}

void AppDelegateTestHookHost::showOnboardingWindow()
{
    m_delegate.showOnboardingWindow();
}

void AppDelegateTestHookHost::holdRailOpenForMenu()
{
    if (RailPanelSet *panels = m_delegate.railPanels()) {
        panels->holdStatusMenuOpenBriefly();
        panels->orderFrontRailWindows();
    }
}

const QObject *AppDelegateTestHookHost::trayQuitAction() const
{
    const StatusMenu *menu = m_delegate.statusMenu();
    return menu ? menu->action(StatusMenuAction::quit) : nullptr;
}

QMenu *AppDelegateTestHookHost::trayMenu() const
{
    const StatusMenu *menu = m_delegate.statusMenu();
    return menu ? menu->menu() : nullptr;
}

std::optional<TestHookHost::RailTarget> AppDelegateTestHookHost::railTargetAt(const QPointF &desktopPoint) const
{
    auto *shell = dynamic_cast<RailShell *>(m_delegate.railPanels());
    if (!shell)
        return std::nullopt;
    const std::optional<RailHoverController::Target> target = shell->hover().targetFor(desktopPoint);
    if (!target)
        return std::nullopt;
    return RailTarget{target->frame, target->hotZone, target->chrome.isExpanded, target->chrome.isDockRevealed,
                      target->chrome.hasEdgeNotification()};
}
