// The kit's scroll bar: its thumb is painted where a click finds it, a
// click on its track pages (there are no arrows to step by), and every
// scroll area of the program that can show a bar shows it.
#include "FakePlatform.h"

#include "cards/ModuleCards.h"
#include "kit/KitScrollBar.h"
#include "rail/ModuleDetailPanel.h"
#include "services/TovikUpdateController.h"
#include "settings/SettingsView.h"
#include "state/AppState.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QRect thumbOf(const QScrollBar &bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.pageStep = bar.pageStep();
    option.singleStep = bar.singleStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
}

// The rows of the bar that carry ink.
std::pair<int, int> inkedRows(QScrollBar &bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 40) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

TEST(KitScrollBarTest, TheThumbIsPaintedWhereAClickFindsItAndTheTrackPages)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QScrollArea area;
        area.setLayoutDirection(direction);
        KitScrollBar::install(&area);
        auto *content = new QWidget;
        content->setMinimumSize(160, 1200);
        area.setWidget(content);
        area.resize(200, 300);
        area.show();
        QApplication::processEvents();
        auto *bar = qobject_cast<KitScrollBar *>(area.verticalScrollBar());
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->width(), KitScrollBar::thickness);
        // On the reading side's far end: the right in English, the left in Arabic.
        const int barX = bar->mapTo(&area, QPoint()).x();
        EXPECT_EQ(barX < area.width() / 2, direction == Qt::RightToLeft);

        // Painted where it is found, with nothing drawn at the ends.
        const QRect thumb = thumbOf(*bar);
        const auto [top, bottom] = inkedRows(*bar);
        EXPECT_NEAR(top, thumb.top(), 1);
        EXPECT_NEAR(bottom, thumb.bottom(), 1);

        // The end of the track pages, where the stock bar's arrow steps.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
        EXPECT_EQ(bar->value(), bar->pageStep());

        // Dragging the thumb down half its run scrolls half the way.
        bar->setValue(0);
        const QRect atTop = thumbOf(*bar);
        const int run = bar->height() - 2 * (atTop.top()) - atTop.height();
        const QPoint grip(bar->width() / 2, atTop.center().y());
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip + QPoint(0, run / 2));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, run / 2));
        EXPECT_NEAR(bar->value(), bar->maximum() / 2, bar->maximum() / 20);
    }
}

TEST(KitScrollBarTest, EveryScrollAreaShowsTheKitsBar)
{
    ModuleCards::install();
    FakePlatform platform;
    QTemporaryDir records;
    AppState state(platform.ports(), records.path());
    QStringList stock;
    // Of every bar an area can show; a calendar's table and its headers
    // never scroll by a bar.
    const auto look = [&stock](const QWidget &view, const QString &where) {
        for (const QAbstractScrollArea *area : view.findChildren<QAbstractScrollArea *>()) {
            const QString name = QStringLiteral("%1: %2 %3").arg(where, QString::fromLatin1(area->metaObject()->className()),
                                                                 area->objectName());
            if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                !qobject_cast<const KitScrollBar *>(area->verticalScrollBar()))
                stock.append(name + QStringLiteral(" across"));
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                !qobject_cast<const KitScrollBar *>(area->horizontalScrollBar()))
                stock.append(name + QStringLiteral(" along"));
        }
    };
    TovikUpdateController updates;
    for (const TovikSettingsPage page : allCases<TovikSettingsPage>()) {
        SettingsView view(state, updates);
        view.resize(860, 640);
        view.show();
        view.setSelectedPage(page);
        QApplication::processEvents();
        look(view, QStringLiteral("settings ") + rawValue(page));
    }
    for (const RailModule module : allCases<RailModule>()) {
        ModuleDetailPanel panel(state, module);
        panel.resize(318, 500);
        panel.show();
        QApplication::processEvents();
        look(panel, rawValue(module));
    }
    EXPECT_TRUE(stock.isEmpty()) << stock.join(u'\n').toStdString();
}

} // namespace
