#include "app/RailTargetScreens.h"

#include <gtest/gtest.h>

namespace {

const ScreenInfo a{QStringLiteral("A"), QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
const ScreenInfo b{QStringLiteral("B"), QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)};
const QPointF onB(2000, 500);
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
        {"no display", RailDisplayMode::allDisplays, {}, onB, {}},
        {"primary", RailDisplayMode::primary, {a, b}, onB, {"A"}},
        {"secondary", RailDisplayMode::secondary, {a, b}, nowhere, {"B"}},
        {"secondary, one display", RailDisplayMode::secondary, {a}, nowhere, {"A"}},
        {"active, pointer on B", RailDisplayMode::activeDisplay, {a, b}, onB, {"B"}},
        {"active, pointer off every display", RailDisplayMode::activeDisplay, {a, b}, nowhere, {"A"}},
        {"all", RailDisplayMode::allDisplays, {a, b}, nowhere, {"A", "B"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(RailTargetScreens::choose(c.mode, c.screens, c.pointer)), c.expected) << c.name;
}

TEST(RailTargetScreensTest, DisplaysWithoutIdentityCountAsTheSame)
{
    ScreenInfo first = a;
    ScreenInfo second = b;
    first.name.clear();
    second.name.clear();
    const QList<ScreenInfo> chosen = RailTargetScreens::choose(RailDisplayMode::secondary, {first, second}, nowhere);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().frame, a.frame);
}

TEST(RailTargetScreensTest, APointOnASharedBorderBelongsToOneDisplay)
{
    EXPECT_EQ(RailTargetScreens::containing({a, b}, QPointF(1440, 10))->name, QStringLiteral("B"));
    EXPECT_EQ(RailTargetScreens::containing({a, b}, QPointF(1439.5, 10))->name, QStringLiteral("A"));
    EXPECT_FALSE(RailTargetScreens::containing({a, b}, QPointF(100, 900)));
    EXPECT_FALSE(RailTargetScreens::named({a, b}, QString()));
}

} // namespace
