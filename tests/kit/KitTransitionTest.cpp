/*
 * Starts each kind of transition on a small shown window, then looks at the widget tree rather
 * than at pixels. A motion shows itself either as a graphics effect on the entering widget or as a
 * picture, an extra child laid over the window. The tests check what is there right after the
 * call, where a click would land, and in two of them wait for the effect or picture to go. The
 * last argument of the calls is true for reduced motion.
 */
#include "kit/KitTransition.h"
#include "theme/TovikAnimation.h"

#include "WaitFor.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const TovikAnimation swap = TovikAnimation::easeInOut(0.18);

// Tells a picture from a real control by its letting mouse events through, so the Stage's button
// is not counted.
QList<QWidget *> pictures(QWidget &parent)
{
    QList<QWidget *> found;
    for (QWidget *child : parent.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->testAttribute(Qt::WA_TransparentForMouseEvents))
            found.append(child);
    return found;
}

struct Stage
{
    Stage()
    {
        window.resize(300, 200);
        old->setGeometry(20, 20, 120, 40);
        window.show();
    }
    QWidget window;
    QPushButton *old = new QPushButton(QStringLiteral("Old"), &window);
};

TEST(KitTransition, ALeavingWidgetIsGoneAtOnceAndItsPictureLetsClicksThrough)
{
    Stage stage;
    KitTransition::leave(stage.old, QPoint(0, 6), swap, false);
    // Deleted straight after the call, while the motion still runs: the picture has to live on
    // without its widget.
    delete stage.old;
    auto *replacement = new QPushButton(QStringLiteral("New"), &stage.window);
    replacement->setGeometry(20, 20, 120, 40);
    replacement->show();

    // The picture fades where the old widget was, yet what takes a click
    // there is the new widget.
    ASSERT_EQ(pictures(stage.window).size(), 1);
    EXPECT_EQ(stage.window.childAt(QPoint(60, 40)), replacement);
    // It goes once the motion has run.
    EXPECT_TRUE(waitFor([&] { return pictures(stage.window).isEmpty(); }, 3000));
}

TEST(KitTransition, AnEnteringWidgetTakesClicksInItsPlaceFromTheStart)
{
    Stage stage;
    const QRect place = stage.old->geometry();
    KitTransition::enter(stage.old, QPoint(0, -40), swap, false);
    EXPECT_EQ(stage.old->geometry(), place);
    EXPECT_EQ(stage.window.childAt(QPoint(60, 40)), stage.old);
    ASSERT_NE(stage.old->graphicsEffect(), nullptr);
    EXPECT_TRUE(waitFor([&] { return stage.old->graphicsEffect() == nullptr; }, 3000));
}

TEST(KitTransition, ReducedMotionMovesNothing)
{
    Stage stage;
    KitTransition::enter(stage.old, QPoint(0, -40), swap, true);
    EXPECT_EQ(stage.old->graphicsEffect(), nullptr);
    KitTransition::leave(stage.old, QPoint(0, 6), swap, true);
    KitTransition::crossFade(&stage.window, swap, true);
    EXPECT_TRUE(pictures(stage.window).isEmpty());
    // The same call with motion allowed gives one picture, so the empty list above is due to the
    // flag.
    KitTransition::crossFade(&stage.window, swap, false);
    EXPECT_EQ(pictures(stage.window).size(), 1);
}

} // namespace
