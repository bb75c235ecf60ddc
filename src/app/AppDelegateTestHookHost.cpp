#include "AppDelegateTestHookHost.h"

#include "AppDelegate.h"
#include "RailPanelSet.h"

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
