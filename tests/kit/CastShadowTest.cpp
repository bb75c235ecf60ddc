#include "kit/CastShadow.h"
#include "kit/RailPainting.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>

#include <gtest/gtest.h>

namespace {

CastShadow::Look cardLook(const QWidget &caster)
{
    return {RailPainting::roundedRect(QRectF(caster.rect()), 20), QColor::fromRgbF(0, 0, 0, 0.5f), 14, QPointF(0, 7)};
}

QImage rendered(QWidget &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The shadow reaches past its caster's frame and fades out whole, under the
// caster, wherever the caster goes, and takes no clicks.
TEST(CastShadowTest, FollowsItsCasterAndFallsWholeBeyondItsFrame)
{
    QWidget view;
    view.resize(400, 300);
    auto *caster = new QWidget(&view);
    caster->setGeometry(100, 100, 200, 60);
    auto *shadow = new CastShadow(caster, [caster] { return cardLook(*caster); });
    view.show();
    QApplication::processEvents();

    const auto check = [&](const char *when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(shadow->geometry().contains(caster->geometry()));
        EXPECT_GE(shadow->geometry().bottom() - caster->geometry().bottom(), 25);
        EXPECT_EQ(caster->parentWidget()->children().indexOf(shadow) + 1, caster->parentWidget()->children().indexOf(caster));
        EXPECT_EQ(shadow->isVisible(), caster->isVisible());
        EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    };
    check("placed");
    const QImage image = rendered(view);
    EXPECT_GT(qAlpha(image.pixel(200, caster->geometry().bottom() + 6)), 20);
    EXPECT_EQ(qAlpha(image.pixel(200, shadow->geometry().bottom())), 0);

    caster->move(60, 180);
    check("moved");
    caster->raise();
    check("raised");
    caster->hide();
    check("hidden");
    caster->show();
    check("shown");
    QWidget other;
    other.resize(400, 300);
    caster->setParent(&other);
    caster->show();
    EXPECT_EQ(shadow->parentWidget(), &other);
    check("moved to another parent");

    // Half faded, the shadow is half as dark.
    other.show();
    QApplication::processEvents();
    const int whole = qAlpha(rendered(other).pixel(160, caster->geometry().bottom() + 6));
    auto *fade = new QGraphicsOpacityEffect(caster);
    fade->setOpacity(0.5);
    caster->setGraphicsEffect(fade);
    EXPECT_NEAR(qAlpha(rendered(other).pixel(160, caster->geometry().bottom() + 6)), whole / 2, 2);

    delete caster;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(other.findChildren<CastShadow *>().isEmpty());
}

} // namespace
