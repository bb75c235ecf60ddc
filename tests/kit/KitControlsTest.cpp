// The kit's switch, check box and slider: their shapes show against the
// ground they lie on in both looks, measured on what they paint, and the
// slider takes the value under the pointer in either direction.
#include "kit/KitCheckBox.h"
#include "kit/KitLook.h"
#include "kit/KitPalette.h"
#include "kit/KitSlider.h"
#include "kit/KitSwitch.h"
#include "kit/RailPainting.h"
#include "theme/ColorContrast.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

TEST(KitControlsTest, OffSwitchesUncheckedBoxesAndSlidersShowTheirEdgeAtThreeToOneInBothLooks)
{
    for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
        KitLook::apply(scheme);
        const std::string look = scheme == TovikColorScheme::dark ? "dark" : "light";
        QWidget card;
        card.setProperty(RailPainting::colorSchemeProperty, int(scheme));
        auto *off = new KitSwitch({}, &card);
        auto *box = new KitCheckBox(&card);
        box->resize(box->sizeHint());
        auto *slider = new KitSlider({}, &card);
        slider->resize(160, slider->sizeHint().height());
        slider->setRange(1, 10);
        slider->setValue(4);
        const QColor ground = KitPalette::ground(off);

        // The switch's track: its ends and its upper and lower edges.
        const Edges track = edgesOf(*off, ground, QPoint(off->width() * 3 / 4, off->height() / 2));
        for (const double each : {track.left, track.right, track.top, track.bottom})
            EXPECT_GE(each, 3.0) << look << " switch";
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

} // namespace
