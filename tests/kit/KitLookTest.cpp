#include "kit/KitDateField.h"
#include "kit/KitLook.h"
#include "kit/KitPalette.h"
#include "kit/KitTextField.h"

#include "FakePlatform.h"

#include "theme/TovikStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

bool isDark(const QColor &color)
{
    return color.lightnessF() < 0.35;
}

// The stock controls take their colours from the application's palette; the
// keeper of the look replaces it whenever the look changes, so every view
// restyles at once, menus and date fields included.
TEST(KitLookTest, TheStockControlsFollowTheLookLive)
{
    FakePlatform platform(QJsonObject{{QStringLiteral("tovikAppearanceMode"), QStringLiteral("light")}});
    KitLook look(platform.ports().appearance);
    QComboBox menu;
    KitDateField date;
    EXPECT_FALSE(isDark(menu.palette().color(QPalette::Button)));
    EXPECT_TRUE(isDark(date.palette().color(QPalette::Text)));

    platform.preferences.setValue(QStringLiteral("tovikAppearanceMode"), QStringLiteral("dark"));
    QApplication::processEvents();
    EXPECT_TRUE(isDark(menu.palette().color(QPalette::Button)));
    EXPECT_TRUE(isDark(QApplication::palette().color(QPalette::Window)));
    EXPECT_FALSE(isDark(menu.palette().color(QPalette::ButtonText)));

    // Following the desktop again, the desktop decides.
    platform.preferences.setValue(QStringLiteral("tovikAppearanceMode"), QStringLiteral("system"));
    EXPECT_FALSE(isDark(QApplication::palette().color(QPalette::Window)));
    platform.appearance.setPrefersDark(true);
    EXPECT_TRUE(isDark(QApplication::palette().color(QPalette::Window)));
    KitLook::apply(TovikColorScheme::light);
}

TEST(KitLookTest, FieldsTakeTheTextColoursOfTheLookTheyLieIn)
{
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        QWidget window;
        window.setProperty("amvoColorScheme", int(scheme));
        auto *field = new KitTextField(&window);
        field->setText(QStringLiteral("12"));
        window.resize(200, 40);
        field->resize(120, 30);
        (void)field->grab();
        EXPECT_EQ(field->palette().color(QPalette::Text), TovikStyle::text().resolved(scheme));
    }
}

TEST(KitPaletteTest, ATextColourIsMadeToReadOnItsGround)
{
    const QColor white(Qt::white);
    const QColor night(0x26, 0x26, 0x29);
    // Yellow on near-white darkens to a readable ochre and keeps its hue.
    const QColor yellow(255, 204, 0);
    const QColor fixed = KitPalette::readable(yellow, white);
    EXPECT_GE(KitPalette::contrast(fixed, white), 4.5);
    EXPECT_NEAR(fixed.hslHueF(), yellow.hslHueF(), 0.03);
    // A colour that reads already stays as it is.
    EXPECT_EQ(KitPalette::readable(QColor(Qt::black), white), QColor(Qt::black));
    // Faint grey on the dark ground lightens.
    EXPECT_GE(KitPalette::contrast(KitPalette::readable(QColor(90, 90, 90), night), night), 4.5);
}

} // namespace
