#pragma once

#include "FakePlatform.h"
#include "FakeRailPanel.h"
#include "app/RailShell.h"
#include "state/AppState.h"
#include "core/RailLayout.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The rail shell on fake displays, a fake pointer and virtual time, with
// panels that record what they are asked. Display A is the primary one,
// 1440 x 900 with a 25-point bar at the top; B stands to its right.
class RailShellFixture : public testing::Test
{
protected:
    static inline const ScreenInfo displayA{QStringLiteral("A"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
    static inline const ScreenInfo displayB{QStringLiteral("B"), QRectF(1440, 0, 1920, 1080),
                                            QRectF(1440, 0, 1920, 1080)};

    void SetUp() override
    {
        platform.screens.list = {displayA, displayB};
        state = std::make_unique<AppState>(platform.ports());
    }
    void TearDown() override
    {
        shell.reset();
        state.reset();
        RailLayout::resetScaleFactor();
    }

    void start()
    {
        shell = std::make_unique<RailShell>(*state, platform.ports(), panels.factory());
        shell->createRailWindows();
    }

    // The displays change, and the application tells the shell.
    void unplugTo(QList<ScreenInfo> screens)
    {
        platform.screens.list = std::move(screens);
        shell->handleScreenParametersChanged();
    }

    // The open panel on a display, if any.
    FakeRailPanel *panelOn(const QString &screen) const
    {
        return static_cast<FakeRailPanel *>(shell->windows().panel(screen));
    }
    void advance(std::chrono::milliseconds by) { platform.clock.advance(by); }
    // The pointer moves there, which a granted pointer monitor reports.
    void pointAt(double x, double y)
    {
        platform.screens.pointer = QPointF(x, y);
        platform.pointerMonitor.activity();
    }

    FakePlatform platform;
    std::unique_ptr<AppState> state;
    FakeRailPanels panels;
    std::unique_ptr<RailShell> shell;
};
