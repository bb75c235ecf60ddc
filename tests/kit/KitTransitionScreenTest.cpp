// Transitions on a real X server: once a motion has ended, the window on
// the screen shows what drawing it afresh shows, with no copy of the moving
// drawing left anywhere it passed. (Read back from the X server, which
// keeps exactly what the window sent it, as a user's screen does.)
#include "Slowdown.h"
#include "kit/KitTransition.h"
#include "theme/TovikAnimation.h"
#include "theme/TovikStyle.h"

#include "WaitFor.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QWidget *filledWith(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

// A window with a header line above a block that moves in, out or fades.
struct ScreenStage
{
    ScreenStage()
    {
        filledWith(&window, QColor(250, 250, 250));
        window.setWindowFlag(Qt::FramelessWindowHint);
        window.setGeometry(40, 40, 320, 260);
        header->setGeometry(10, 10, 300, 30);
        filledWith(block, QColor(20, 90, 200))->setGeometry(20, 120, 280, 80);
        auto *text = new QLabel(QStringLiteral("Note title"), block);
        text->setGeometry(10, 10, 200, 30);
        window.show();
    }

    // What the user sees: the window's pixels as the server holds them,
    // once every repaint already asked for has been sent.
    QImage onScreen()
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The same window drawn whole, as it is now.
    QImage drawnAfresh()
    {
        window.repaint();
        return onScreen();
    }

    bool isMoving() const
    {
        if (block->graphicsEffect())
            return true;
        for (QWidget *child : window.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->testAttribute(Qt::WA_TransparentForMouseEvents))
                return true;
        return false;
    }

    QWidget window;
    QLabel *header = new QLabel(QStringLiteral("Ambient"), &window);
    QWidget *block = new QWidget(&window);
};

QString screenDifferences(const QImage &seen, const QImage &fresh)
{
    if (seen.size() != fresh.size())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(fresh.width())
            .arg(fresh.height());
    QRect box;
    int count = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (seen.pixel(x, y) != fresh.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ within (%2,%3 %4x%5)")
        .arg(count)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

TEST(KitTransitionScreenTest, OnceTheMotionHasEndedTheScreenShowsOnlyWhatTheWindowDraws)
{
    const TovikAnimation spring = TovikAnimation::spring(0.3, 0.6, 0);
    struct Case
    {
        const char *name;
        std::function<void(ScreenStage &)> run;
    };
    const Case cases[] = {
        {"enter upwards on a spring that overshoots",
         [&](ScreenStage &stage) { KitTransition::enter(stage.block, QPoint(0, -100), spring, false); }},
        {"enter from the side on the content swap",
         [](ScreenStage &stage) { KitTransition::enter(stage.block, QPoint(60, 0), TovikStyle::contentSwap(), false); }},
        {"leave upwards",
         [&](ScreenStage &stage) {
             KitTransition::leave(stage.block, QPoint(0, -100), spring, false);
             stage.block->hide();
         }},
        {"cross-fade into a new look",
         [](ScreenStage &stage) {
             KitTransition::crossFade(&stage.window, TovikStyle::contentSwap(), false);
             filledWith(&stage.window, QColor(30, 30, 34));
             filledWith(stage.block, QColor(200, 120, 20));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenStage stage;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage.window, scaledMs(5000)));
        c.run(stage);
        ASSERT_TRUE(stage.isMoving());
        ASSERT_TRUE(waitFor([&] { return !stage.isMoving(); }, 5000));
        const QImage seen = stage.onScreen();
        EXPECT_EQ(screenDifferences(seen, stage.drawnAfresh()), QString());
    }
}

} // namespace
