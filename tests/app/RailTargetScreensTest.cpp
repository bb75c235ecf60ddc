#include "app/RailTargetScreens.h"

#include <gtest/gtest.h>

namespace {

const ScreenInfo screenA{QStringLiteral("A"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
const ScreenInfo screenB{QStringLiteral("B"), QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)};
const QPointF pointOnB(2000, 500);
const QPointF nowhere(-500, -500);

QStringList names(const QList<ScreenInfo> &screens)
{
    QStringList result;
    for (const ScreenInfo &screen : screens)
        result.append(screen.name);
    return result;
}

TEST(RailTargetScreensTest, ChoiceFollowsTheDisplayMode)
{
    const struct
    {
        const char *name;
        RailDisplayMode mode;
        QList<ScreenInfo> screens;
        QPointF pointer;
        QStringList expected;
    } cases[] = {
        {"no display", RailDisplayMode::allDisplays, {}, pointOnB, {}},
        {"primary", RailDisplayMode::primary, {screenA, screenB}, pointOnB, {"A"}},
        {"secondary", RailDisplayMode::secondary, {screenA, screenB}, nowhere, {"B"}},
        {"secondary, one display", RailDisplayMode::secondary, {screenA}, nowhere, {"A"}},
        {"active, pointer on B", RailDisplayMode::activeDisplay, {screenA, screenB}, pointOnB, {"B"}},
        {"active, pointer off every display", RailDisplayMode::activeDisplay, {screenA, screenB}, nowhere, {"A"}},
        {"all", RailDisplayMode::allDisplays, {screenA, screenB}, nowhere, {"A", "B"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(RailTargetScreens::choose(c.mode, c.screens, c.pointer)), c.expected) << c.name;
}

TEST(RailTargetScreensTest, DisplaysWithoutIdentityCountAsTheSame)
{
    ScreenInfo first = screenA;
    ScreenInfo second = screenB;
    first.name.clear();
    second.name.clear();
    const QList<ScreenInfo> chosen = RailTargetScreens::choose(RailDisplayMode::secondary, {first, second}, nowhere);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().frame, screenA.frame);
}

TEST(RailTargetScreensTest, APointOnASharedBorderBelongsToOneDisplay)
{
    EXPECT_EQ(RailTargetScreens::containing({screenA, screenB}, QPointF(1440, 10))->name, QStringLiteral("B"));
    EXPECT_EQ(RailTargetScreens::containing({screenA, screenB}, QPointF(1439.5, 10))->name, QStringLiteral("A"));
    EXPECT_FALSE(RailTargetScreens::containing({screenA, screenB}, QPointF(100, 900)));
    EXPECT_FALSE(RailTargetScreens::named({screenA, screenB}, QString()));
}

} // namespace
