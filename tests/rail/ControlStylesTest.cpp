#include "Slowdown.h"
#include "kit/TovikPrimaryButtonStyle.h"
#include "kit/TovikSecondaryButtonStyle.h"
#include "rail/TovikStyledButton.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(ControlStylesTest, PrimaryLabelStaysReadable)
{
    EXPECT_EQ(TovikPrimaryButtonStyle::labelColor(TovikTheme::heroLight, 0.2), QColor(Qt::white));
    EXPECT_EQ(TovikPrimaryButtonStyle::labelColor(TovikTheme::heroLight, 0.559), QColor(Qt::white));
    EXPECT_EQ(TovikPrimaryButtonStyle::labelColor(TovikTheme::heroLight, 0.56), QColor::fromRgbF(0.07f, 0.08f, 0.095f));
    for (TovikTheme theme : {TovikTheme::default_, TovikTheme::flatOlive, TovikTheme::activeDark})
        EXPECT_EQ(TovikPrimaryButtonStyle::labelColor(theme, 0.1), QColor(Qt::black));
}

TEST(ControlStylesTest, PrimaryFillIsTheThemesAccent)
{
    const QColor hero(10, 20, 30);
    EXPECT_EQ(TovikPrimaryButtonStyle::fillColor(TovikTheme::default_, hero), QColor::fromRgbF(0.62f, 0.79f, 1.0f));
    EXPECT_EQ(TovikPrimaryButtonStyle::fillColor(TovikTheme::flatOlive, hero), QColor::fromRgbF(0.56f, 0.665f, 0.315f));
    EXPECT_EQ(TovikPrimaryButtonStyle::fillColor(TovikTheme::activeDark, hero), QColor::fromRgbF(0.31f, 0.9f, 0.365f));
    EXPECT_EQ(TovikPrimaryButtonStyle::fillColor(TovikTheme::heroLight, hero), hero);
}

TEST(ControlStylesTest, PressingDimsAndShrinksThenRestores)
{
    TovikStyledButton button(TovikStyledButton::Kind::secondary, QStringLiteral("Snooze"));
    button.resize(button.sizeHint());
    EXPECT_EQ(button.pressedProgress(), 0);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.pressedProgress() == 1.0; }, scaledMs(2000)));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.pressedProgress() == 0.0; }, scaledMs(2000)));

    // Fully pressed, a primary button's fill is at 0.78 and a secondary's at
    // 0.7 of its opacity, both at 97 % of their size.
    QImage released(200, 100, QImage::Format_ARGB32_Premultiplied);
    QImage pressed = released;
    for (auto [image, progress] : {std::pair{&released, 0.0}, std::pair{&pressed, 1.0}}) {
        image->fill(Qt::transparent);
        QPainter painter(image);
        TovikPrimaryButtonStyle::paint(painter, QRectF(0, 0, 200, 100), QString(), progress);
    }
    EXPECT_NEAR(qAlpha(pressed.pixel(100, 50)) / 255.0, 0.78, 0.01);
    EXPECT_EQ(qAlpha(released.pixel(100, 50)), 255);
    // Shrunk about the centre: 1.5 rows clear above and below.
    EXPECT_EQ(qAlpha(released.pixel(100, 0)), 255);
    EXPECT_EQ(qAlpha(pressed.pixel(100, 0)), 0);
    EXPECT_GT(qAlpha(pressed.pixel(100, 2)), 0);
}

} // namespace
