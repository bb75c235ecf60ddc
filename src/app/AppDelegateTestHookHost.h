#pragma once

#include "testhook/TestHookHost.h"

class AppDelegate;

// The running program as the test hook sees it.
class AppDelegateTestHookHost final : public TestHookHost
{
public:
    explicit AppDelegateTestHookHost(AppDelegate &delegate) : m_delegate(delegate) {}

    AppState *state() const override;
    QWidget *settingsWindow() const override;
    QWidget *onboardingWindow() const override;
    void showSettingsWindow() override;
    void showOnboardingWindow() override;
    void holdRailOpenForMenu() override;
    const QObject *trayQuitAction() const override;
    QMenu *trayMenu() const override;
    std::optional<RailTarget> railTargetAt(const QPointF &desktopPoint) const override;

private:
    AppDelegate &m_delegate;
};
