#include "AllocationCount.h"
#include "kit/RailPainting.h"

#include <gtest/gtest.h>

// A text from outside may be megabytes long: the lines shown depend only on
// its start, as much of it as can fit, and no more than that is laid out
// (which the memory the layout takes shows).
TEST(RailPaintingTest, OnlyWhatFitsIsLaidOut)
{
    const QFont font = RailPainting::font(13, QFont::Bold);
    const QString huge = QString(u"A very long title that goes on "_qs).repeated(130000);
    ASSERT_GT(huge.size(), 4'000'000);
    RailPainting::textLines(240, u"Warm the font caches up"_qs, font, 2);
    QStringList lines;
    {
        const AllocationCount allocations;
        lines = RailPainting::textLines(240, huge, font, 2);
        if (AllocationCount::available()) {
            EXPECT_LT(allocations.bytes(), 1024 * 1024);
        }
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_EQ(lines, RailPainting::textLines(240, huge.left(5000), font, 2));
    EXPECT_EQ(RailPainting::textLines(240, u"Short"_qs, font, 2), QStringList{u"Short"_qs});
}
