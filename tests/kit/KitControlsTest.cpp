// The kit's switch, check box and slider: their shapes show against the
// ground they lie on in both looks, measured on what they paint; the
// slider takes the value under the pointer in either direction, and the
// wheel goes to the page a control lies in unless the control was chosen.
#include "cards/prayers/PrayerTimeRow.h"
#include "cards/soundscapes/AmbientSoundTile.h"
#include "kit/KitCheckBox.h"
#include "kit/KitComboBox.h"
#include "kit/KitDateField.h"
#include "kit/KitLook.h"
#include "kit/KitPalette.h"
#include "kit/KitSlider.h"
#include "kit/KitSwitch.h"
#include "kit/KitSegmentedControl.h"
#include "kit/RailPainting.h"
#include "settings/SettingsInfoCard.h"
#include "settings/SettingsToggleRow.h"
#include "theme/ColorContrast.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The strongest contrast against the ground among the first few pixels of
// the shape met walking in from one side along a line: what the eye takes
// for its edge.
double edgeContrast(const QImage &picture, const QColor &ground, QPoint from, QPoint step)
{
    for (QPoint at = from; picture.rect().contains(at); at += step) {
        if (ColorContrast::contrast(picture.pixelColor(at), ground) < 1.1)
            continue;
        double strongest = 1;
        for (int depth = 0; depth < 3 && picture.rect().contains(at); ++depth, at += step)
            strongest = std::max(strongest, ColorContrast::contrast(picture.pixelColor(at), ground));
        return strongest;
    }
    return 1;
}

struct Edges
{
    double left, right, top, bottom;
};

// The control painted on its ground, and the contrast of its edge from
// each side along the lines through a point.
Edges edgesOf(QWidget &control, const QColor &ground, QPoint through)
{
    QImage picture(control.size(), QImage::Format_ARGB32);
    picture.fill(ground);
    control.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const int w = picture.width() - 1;
    const int h = picture.height() - 1;
    return {edgeContrast(picture, ground, QPoint(0, through.y()), QPoint(1, 0)),
            edgeContrast(picture, ground, QPoint(w, through.y()), QPoint(-1, 0)),
            edgeContrast(picture, ground, QPoint(through.x(), 0), QPoint(0, 1)),
            edgeContrast(picture, ground, QPoint(through.x(), h), QPoint(0, -1))};
}

// The control as the program paints it, laid on the ground that the
// program's window shows around it (which the control cannot see: the glass
// lets the desktop through).
QImage paintedOn(QWidget &control, const QColor &ground)
{
    QImage picture(control.size(), QImage::Format_ARGB32);
    picture.fill(ground);
    control.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The knob's rim against the track just beyond it, along the middle row:
// the strongest of the knob's outer pixels on the side that faces the
// track, against the first track pixel past them.
double knobOnTrack(const QImage &picture, const KitSwitch &control)
{
    const double knob = control.height() - 2 - 4;
    const bool trailing = control.isChecked() != (control.layoutDirection() == Qt::RightToLeft);
    const int y = control.height() / 2;
    // The knob spans from 3 to 3 + knob on the leading end (mirrored on
    // the trailing one); its outer edge toward the track is the other end.
    const int edge = trailing ? control.width() - 3 - int(knob) : 3 + int(knob) - 1;
    const int step = trailing ? -1 : 1;
    const QColor track = picture.pixelColor(edge + 2 * step, y);
    double strongest = 1;
    for (int depth = 0; depth < 3; ++depth)
        strongest = std::max(strongest, ColorContrast::contrast(picture.pixelColor(edge - depth * step, y), track));
    return strongest;
}

// Each switch measured as its window shows it: a settings row on the page's
// pale ground in the light look, a prayer's row on the card's glass in the
// dark one (the colours the running program shows beside them); each off,
// on, usable or not, in either direction. A shape only the fill draws, or a
// faded rim, falls under 3:1 there.
TEST(KitControlsTest, SwitchesShowTheirEdgeAndKnobAtThreeToOneOnTheGroundTheWindowShows)
{
    struct Scene
    {
        TovikColorScheme scheme;
        QColor ground;
        const char *name;
    };
    const Scene scenes[] = {{TovikColorScheme::light, QColor(0xf8, 0xf8, 0xf7), "settings page, light"},
                            {TovikColorScheme::dark, QColor(0x30, 0x2f, 0x31), "prayer row, dark"}};
    for (const Scene &scene : scenes) {
        KitLook::apply(scene.scheme);
        QWidget window;
        window.setProperty(RailPainting::colorSchemeProperty, int(scene.scheme));
        std::unique_ptr<QWidget> holder;
        KitSwitch *control = nullptr;
        if (scene.scheme == TovikColorScheme::light) {
            auto *card = new SettingsInfoCard(&window);
            auto *row = new SettingsToggleRow(new QWidget, card);
            card->addRow(row);
            control = row->switchButton();
        } else {
            PrayerTime sunrise;
            sunrise.name = PrayerName::sunrise;
            auto *row = new PrayerTimeRow(sunrise, {}, &window);
            control = row->findChild<KitSwitch *>();
        }
        ASSERT_NE(control, nullptr) << scene.name;
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            control->setLayoutDirection(direction);
            for (const bool enabled : {true, false}) {
                for (const bool checked : {false, true}) {
                    control->setEnabled(enabled);
                    control->setChecked(checked);
                    const std::string what = std::string(scene.name) + (enabled ? ", usable" : ", not usable")
                        + (checked ? ", on" : ", off") + (direction == Qt::RightToLeft ? ", right to left" : "");
                    const QImage picture = paintedOn(*control, scene.ground);
                    const int w = picture.width() - 1;
                    const int h = picture.height() - 1;
                    const QPoint through(control->width() / 2, control->height() / 2);
                    for (const double each :
                         {edgeContrast(picture, scene.ground, QPoint(0, through.y()), QPoint(1, 0)),
                          edgeContrast(picture, scene.ground, QPoint(w, through.y()), QPoint(-1, 0)),
                          edgeContrast(picture, scene.ground, QPoint(through.x(), 0), QPoint(0, 1)),
                          edgeContrast(picture, scene.ground, QPoint(through.x(), h), QPoint(0, -1))})
                        EXPECT_GE(each, 3.0) << what << ": the track's edge";
                    if (!checked) {
                        EXPECT_GE(knobOnTrack(picture, *control), 3.0) << what << ": the knob on its track";
                    }
                }
            }
        }
    }
}

TEST(KitControlsTest, UncheckedBoxesAndSlidersShowTheirEdgeAtThreeToOneInBothLooks)
{
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        KitLook::apply(scheme);
        const std::string look = scheme == TovikColorScheme::dark ? "dark" : "light";
        QWidget card;
        card.setProperty(RailPainting::colorSchemeProperty, int(scheme));
        auto *box = new KitCheckBox(&card);
        box->resize(box->sizeHint());
        auto *slider = new KitSlider({}, &card);
        slider->resize(160, slider->sizeHint().height());
        slider->setRange(1, 10);
        slider->setValue(4);
        const QColor ground = KitPalette::ground(box);

        for (const bool checked : {false, true}) {
            box->setChecked(checked);
            const Edges square = edgesOf(*box, ground, QPoint(box->width() / 2, box->height() / 2));
            for (const double each : {square.left, square.right, square.top, square.bottom})
                EXPECT_GE(each, 3.0) << look << (checked ? " checked box" : " check box");
        }
        // The slider's knob from above and below, and the ends of its track.
        const Edges knob = edgesOf(*slider, ground, QPoint(int(slider->knobCentre()), slider->height() / 2));
        for (const double each : {knob.left, knob.right, knob.top, knob.bottom})
            EXPECT_GE(each, 3.0) << look << " slider";
    }
}

// The check that marks a playing ambient sound is the tile's state: it
// shows on the tile at 3:1 (the sound's light yellow did not).
TEST(KitControlsTest, ThePlayingAmbientSoundsCheckShowsOnItsTile)
{
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        KitLook::apply(scheme);
        QWidget window;
        window.setProperty(RailPainting::colorSchemeProperty, int(scheme));
        SoundscapeTrack rain;
        rain.id = QStringLiteral("rain");
        rain.title = QStringLiteral("Rain");
        rain.symbol = QStringLiteral("cloud.rain");
        auto *tile = new AmbientSoundTile(rain, &window);
        tile->showState(AmbientSoundTile::SoundState::playing, 0.5);
        tile->resize(150, tile->sizeHint().height());
        window.resize(tile->size());
        window.show();
        QApplication::processEvents();
        // The tile's own fill over the card's glass, as the window shows it.
        const QColor ground = scheme == TovikColorScheme::light ? QColor(Qt::white) : QColor(0x30, 0x2f, 0x31);
        QImage picture(tile->size(), QImage::Format_ARGB32);
        picture.fill(ground);
        tile->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QWidget *button = tile->findChild<QWidget *>(QStringLiteral("soundscapes.tileButton"));
        ASSERT_NE(button, nullptr);
        // The mark sits at the trailing end of the tile's button.
        const QRect mark(button->geometry().right() - 14, button->geometry().top(), 15, button->height());
        double strongest = 1;
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            for (int x = mark.left(); x <= mark.right(); ++x)
                strongest = std::max(strongest, ColorContrast::contrast(picture.pixelColor(x, y), ground));
        }
        EXPECT_GE(strongest, 3.0) << (scheme == TovikColorScheme::dark ? "dark" : "light");
    }
}

TEST(KitControlsTest, TheSliderTakesTheValueUnderThePointerTheWayTheInterfaceReads)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        KitSlider slider;
        slider.setLayoutDirection(direction);
        slider.resize(160 + int(KitSlider::knobSide), 22);
        slider.setRange(0, 10);
        slider.setValue(5);
        int changed = -1;
        QObject::connect(&slider, &QSlider::valueChanged, [&](int value) { changed = value; });
        const int nearLeft = int(KitSlider::knobSide / 2) + 16; // a tenth along the track
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(nearLeft, 11));
        EXPECT_EQ(changed, direction == Qt::LeftToRight ? 1 : 9);
        EXPECT_NEAR(slider.knobCentre(), nearLeft, 1);
    }
}

// A page of settings taller than its window: a slider, a segmented
// control, a drop-down or a date field leaves the wheel to the page and its
// value alone, until the control is chosen (clicked or reached by Tab);
// then the wheel is the control's.
TEST(KitControlsTest, TheWheelScrollsThePageUnlessTheControlWasChosen)
{
    QScrollArea page;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *slider = new KitSlider;
    slider->setRange(1, 10);
    slider->setValue(4);
    auto *segments = new KitSegmentedControl({{QStringLiteral("left"), QStringLiteral("Left")},
                                              {QStringLiteral("right"), QStringLiteral("Right")}});
    segments->setCurrentValue(QStringLiteral("left"));
    auto *menu = new KitComboBox;
    menu->addItems({QStringLiteral("Primary"), QStringLiteral("Secondary"), QStringLiteral("Current")});
    auto *date = new KitDateField;
    date->setDate(QDate(2026, 12, 18));
    column->addSpacing(400);
    for (QWidget *each : std::initializer_list<QWidget *>{slider, segments, menu, date})
        column->addWidget(each);
    column->addSpacing(1200);
    page.setWidget(content);
    page.setWidgetResizable(true);
    page.resize(300, 400);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // The window gave its first control the focus as it came up: the page
    // has it, as after a click on its ground.
    page.setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(slider->hasFocus());

    const auto values = [&] {
        return QStringList{QString::number(slider->value()), segments->currentValue(), menu->currentText(),
                           date->date().toString(Qt::ISODate)};
    };
    const QStringList before = values();
    // Sent, not spontaneous, the event does not travel on to the page by
    // itself (Qt passes on only the window system's): the control leaving
    // it is what lets the page have it, as the program's test sees.
    const auto turn = [&](QWidget *over) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        return wheel.isAccepted();
    };
    for (QWidget *each : std::initializer_list<QWidget *>{slider, segments->segmentAt(0), menu, date}) {
        EXPECT_FALSE(turn(each)) << each->metaObject()->className() << " kept the wheel from the page";
        EXPECT_EQ(values(), before) << each->metaObject()->className() << " took the wheel";
    }
    // Chosen, the control takes it.
    for (QWidget *each : std::initializer_list<QWidget *>{slider, menu, date}) {
        each->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(each->hasFocus());
        const QStringList was = values();
        EXPECT_TRUE(turn(each)) << each->metaObject()->className();
        EXPECT_NE(values(), was) << each->metaObject()->className() << " did not take the wheel when chosen";
    }
}

} // namespace
