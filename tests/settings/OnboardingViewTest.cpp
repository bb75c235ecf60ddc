// The first-run tour's page flow and its finish.
#include "settings/OnboardingView.h"

#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "kit/RailPainting.h"
#include "settings/SettingsSymbol.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Gives each test a freshly shown tour and counts how often the tour reports that it is finished.
class OnboardingViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The handler only counts and does not close the tour, so tests can go on clicking after a
        // finish.
        tour = std::make_unique<OnboardingView>([this] { ++finishes; });
        tour->show();
        // Lets the pending show and layout events run before a test reads sizes or clicks.
        QApplication::processEvents();
    }

    // Looked up anew on each call, because a page change or a new tour may have replaced the
    // widget. The object name must match the one set in the view.
    QString title() const { return tour->findChild<KitText *>(QStringLiteral("onboarding.title"))->text(); }
    QString symbol() const { return tour->findChild<SettingsSymbol *>(QStringLiteral("onboarding.icon"))->symbol(); }

    int finishes = 0;
    // Declared after the counter, so the tour, whose handler writes to it, is destroyed first.
    std::unique_ptr<OnboardingView> tour;
};

// Next is clicked on pages 0 to 3 inside the loop, which leaves the tour on page 4 with no finish
// reported. The click after the loop is the one that finishes.
TEST_F(OnboardingViewTest, WalksFiveCardsForwardAndBackAndFinishesOnlyFromTheLast)
{
    struct Step
    {
        const char *title;
        const char *symbol;
    };
    const Step steps[] = {{"Meet Amvo", "sidebar.right"},
                          {"Copy & Links", "star"},
                          {"File Tray", "tray.and.arrow.down"},
                          {"Calendar, Reminders, Focus", "calendar"},
                          {"Soundscapes & Wallpapers", "music.note"}};
    EXPECT_EQ(tour->size(), QSize(520, 520));
    ASSERT_EQ(tour->pages().size(), 5);
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(tour->selectedIndex(), index);
        EXPECT_EQ(title(), QString::fromUtf8(steps[index].title));
        EXPECT_EQ(symbol(), QString::fromUtf8(steps[index].symbol));
        EXPECT_EQ(tour->backButton()->isEnabled(), index > 0);
        const bool last = index == 4;
        EXPECT_EQ(tour->nextButton()->text(), last ? u"Start using Amvo" : u"Next");
        EXPECT_EQ(tour->nextButton()->symbol(), last ? u"checkmark.circle.fill" : u"arrow.right");
        if (!last)
            tour->nextButton()->click();
        EXPECT_EQ(finishes, 0);
    }
    tour->nextButton()->click();
    EXPECT_EQ(finishes, 1);
    // Finishing does not move the tour, so the way back starts from page 4 and takes four clicks
    // to reach page 0.
    EXPECT_EQ(tour->selectedIndex(), 4);

    for (int index = 3; index >= 0; --index) {
        tour->backButton()->click();
        EXPECT_EQ(tour->selectedIndex(), index);
    }
    // Disabled on the first page: a press does nothing.
    tour->backButton()->click();
    EXPECT_EQ(tour->selectedIndex(), 0);
    EXPECT_EQ(title(), u"Meet Amvo");
    EXPECT_EQ(finishes, 1);
}

// Skip is pressed on page 0 and again on page 2. Each press reports a finish, so the count reaches
// 2, and the page stays where the two Next clicks left it.
TEST_F(OnboardingViewTest, SkipFinishesFromAnyPageAndKeepsThePage)
{
    tour->skipButton()->click();
    EXPECT_EQ(finishes, 1);
    tour->nextButton()->click();
    tour->nextButton()->click();
    tour->skipButton()->click();
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(tour->selectedIndex(), 2);
}

// A page change replaces the whole card: the old one, on its own rounded
// glass, fades out travelling its full width to the trailing edge, in both
// reading directions and in both looks.
TEST_F(OnboardingViewTest, TheLeavingCardTravelsToTheTrailingEdgeOnItsOwnGlass)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const auto scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
            SCOPED_TRACE(testing::Message() << (direction == Qt::RightToLeft ? "right to left " : "left to right ")
                                            << (scheme == TovikColorScheme::dark ? "dark" : "light"));
            // Replaces the tour from SetUp(). Direction and colour scheme are set before show(),
            // so the first layout and painting already use them.
            tour = std::make_unique<OnboardingView>([this] { ++finishes; });
            tour->setLayoutDirection(direction);
            tour->setProperty(RailPainting::colorSchemeProperty, int(scheme));
            tour->show();
            QApplication::processEvents();
            const QWidget *card = tour->findChild<QWidget *>(QStringLiteral("onboarding.card"));
            ASSERT_NE(card, nullptr);
            // Copied by value before the click, since the card it was read from is about to be
            // replaced.
            const QRect place = card->geometry();
            // Just inside the rounded corners, where no glass is drawn.
            const QList<QPoint> corners = {place.topLeft() + QPoint(1, 1), place.topRight() + QPoint(-1, 1),
                                           place.bottomLeft() + QPoint(1, -1), place.bottomRight() + QPoint(-1, -1)};
            const QImage before = tour->grab().toImage();

            // No events are processed between this click and the grab below, so the animation has
            // had no chance to advance.
            tour->nextButton()->click();
            // The first frame shows the old card as it was, corners and all.
            const QImage first = tour->grab().toImage();
            // A square-edged picture of the card would change these corner pixels. name() gives
            // the colour without its alpha, so only red, green and blue are compared.
            for (const QPoint corner : corners)
                EXPECT_EQ(first.pixelColor(corner).name(), before.pixelColor(corner).name()) << corner.x() << "," << corner.y();

            QList<QWidget *> pictures;
            // The leaving card's picture is recognised as the direct child that lets mouse events
            // through. Another such child of the tour would break the count of one.
            for (QWidget *child : tour->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (child->testAttribute(Qt::WA_TransparentForMouseEvents))
                    pictures.append(child);
            ASSERT_EQ(pictures.size(), 1);
            // The picture must cover both the card's starting place and its end place. For a card
            // at x 60 and 400 wide, left to right gives x 60 and width 800; right to left shifts
            // by -400 and gives x -340 and width 800.
            const int trailing = direction == Qt::RightToLeft ? -place.width() : place.width();
            EXPECT_EQ(pictures.first()->geometry(), place.united(place.translated(trailing, 0)));
        }
    }
}

} // namespace
