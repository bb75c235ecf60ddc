#include "core/RailLayout.h"

#include "MemoryPreferences.h"

#include <gtest/gtest.h>

namespace {

class RailLayoutTest : public testing::Test
{
protected:
    void TearDown() override
    {
        RailLayout::resetScaleFactor();
        Preferences::setStandard(nullptr);
    }
};

TEST_F(RailLayoutTest, FirstReadTakesTheStoredRailSize)
{
    const struct
    {
        QJsonValue stored;
        double factor;
    } cases[] = {
        {QJsonValue(), 1.0},
        {QStringLiteral("standard"), 1.0},
        {QStringLiteral("compact"), 1.0},
        {QStringLiteral("Large"), 1.0},
        {QStringLiteral("large"), 1.25},
    };
    for (const auto &c : cases) {
        MemoryPreferences preferences;
        if (!c.stored.isUndefined() && !c.stored.isNull())
            preferences.setValue(QStringLiteral("railSize"), c.stored);
        Preferences::setStandard(&preferences);
        RailLayout::resetScaleFactor();
        EXPECT_EQ(RailLayout::scaleFactor(), c.factor) << c.stored.toString().toStdString();
        Preferences::setStandard(nullptr);
    }
}

TEST_F(RailLayoutTest, TopToolbarWidth)
{
    RailLayout::setScaleFactor(1.0);
    EXPECT_DOUBLE_EQ(RailLayout::topToolbarContentWidth(11, true), 841);
    EXPECT_DOUBLE_EQ(RailLayout::topToolbarContentWidth(1, false), 181);
    EXPECT_DOUBLE_EQ(RailLayout::topToolbarContentWidth(0, false), 181);
    RailLayout::setScaleFactor(1.25);
    EXPECT_DOUBLE_EQ(RailLayout::topToolbarContentWidth(11, true), 861);
    EXPECT_DOUBLE_EQ(RailLayout::topToolbarContentWidth(1, false), 181);
}

TEST_F(RailLayoutTest, ExpandedDockHeight)
{
    const struct
    {
        double scale;
        int count;
        bool button;
        double height;
    } cases[] = {
        {1.0, 11, true, 676}, {1.0, 11, false, 642},  {1.0, 5, true, 430},    {1.25, 11, true, 811.5},
        {1.25, 9, false, 679}, {1.25, 5, true, 537.5}, {1.0, 14, false, 792},
    };
    for (const auto &c : cases) {
        RailLayout::setScaleFactor(c.scale);
        EXPECT_DOUBLE_EQ(RailLayout::expandedDockHeight(c.count, c.button), c.height)
            << c.scale << " " << c.count << " " << c.button;
    }
}

TEST_F(RailLayoutTest, SideToolbarLayout)
{
    const struct
    {
        double scale;
        double offered;
        int count;
        bool button;
        double panelHeight, height, iconHeight, spacing;
    } cases[] = {
        {1.0, 900, 11, true, 696, 676, 42, 8},
        {1.0, 600, 11, true, 600, 580, 446.0 / 11, 0},
        {1.25, 900, 11, true, 831.5, 811.5, 52.5, 10},
        {1.0, 700, 3, false, 620, 430, 42, 8},
        {1.0, 0, 11, true, 0, 0, 0, 0},
        {1.0, -50, 4, false, 0, 0, 0, 0},
        {1.0, 5000, 1, true, 620, 430, 42, 0},
    };
    for (const auto &c : cases) {
        RailLayout::setScaleFactor(c.scale);
        const RailLayout::SideToolbarLayout layout = RailLayout::sideToolbarLayout(c.offered, c.count, c.button);
        EXPECT_DOUBLE_EQ(layout.panelHeight, c.panelHeight) << c.offered << " " << c.count;
        EXPECT_DOUBLE_EQ(layout.height, c.height) << c.offered << " " << c.count;
        EXPECT_NEAR(layout.iconHeight, c.iconHeight, 1e-9) << c.offered << " " << c.count;
        EXPECT_DOUBLE_EQ(layout.spacing, c.spacing) << c.offered << " " << c.count;
        EXPECT_DOUBLE_EQ(layout.controlsHeight, c.button ? 94 : 60);
        EXPECT_DOUBLE_EQ(layout.padding, 16);
        EXPECT_DOUBLE_EQ(layout.controlGap, 8);
    }
}

} // namespace
