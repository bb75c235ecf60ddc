// The edge alerts and the clipboard pulse on the collapsed rails, and the
// expanded forms in the rail view.
#include "rail/CalendarEdgeAlert.h"
#include "rail/ClipboardEdgePulse.h"
#include "rail/DockRail.h"
#include "rail/EdgeHandleButton.h"
#include "rail/EdgeAlertTile.h"
#include "rail/EdgeNotificationCard.h"
#include "rail/EdgeNotificationRings.h"
#include "rail/ExpandedRail.h"
#include "rail/PomodoroEdgeAlert.h"
#include "rail/PrayerEdgeAlert.h"
#include "rail/RailVerticalAlignment.h"
#include "rail/RailView.h"
#include "rail/ReminderEdgeAlert.h"
#include "rail/SideEdgeAlert.h"
#include "rail/TopDockRail.h"
#include "rail/TopExpandedRail.h"
#include "core/RailLayout.h"

#include "RailTestSupport.h"

#include <gtest/gtest.h>

namespace {

QJsonObject edge(const char *name)
{
    return QJsonObject{{QStringLiteral("railEdge"), QString::fromLatin1(name)}};
}

void raiseAll(AppState &state)
{
    CalendarEvent event;
    event.title = QStringLiteral("Stand-up");
    event.startDate = state.ports().clock->now();
    state.setActiveCalendarAlert(event);
    state.setActivePrayerAlert(
        ActivePrayerAlert{PrayerTime{PrayerName::dhuhr, state.ports().clock->now(), true}});
    ActiveReminderAlert reminder;
    reminder.reminder.title = QStringLiteral("Call back");
    state.setActiveReminderAlert(reminder);
    state.setPomodoroAlertVisible(true);
    state.setClipboardPulseActive(true);
}

QRect pixelRectOf(const QRectF &rect)
{
    return pixelRect(rect);
}

// Whether anything was drawn at all.
bool paintsSomething(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

TEST(EdgeAlertsTest, CollapsedSideRailShowsTheFirstAlertOnly)
{
    RailFixture fixture;
    // Without motion each view comes and goes at once.
    fixture.platform.appearance.setPrefersReducedMotion(true);
    AppState &state = fixture.state;
    DockRail rail(state);
    rail.resize(441, 900);
    rail.show();
    // Nothing of an alert is made before one comes.
    EXPECT_EQ(rail.contentWidget(DockRail::Content::calendarAlert), nullptr);
    raiseAll(state);

    const DockRail::Content order[] = {DockRail::Content::calendarAlert, DockRail::Content::prayerAlert,
                                       DockRail::Content::reminderAlert, DockRail::Content::pomodoroAlert,
                                       DockRail::Content::clipboardPulse};
    const std::function<void()> clear[] = {
        [&] { state.setActiveCalendarAlert(std::nullopt); }, [&] { state.setActivePrayerAlert(std::nullopt); },
        [&] { state.setActiveReminderAlert(std::nullopt); }, [&] { state.setPomodoroAlertVisible(false); },
        [&] { state.setClipboardPulseActive(false); }};
    for (int step = 0; step < 5; ++step) {
        for (DockRail::Content content : order) {
            const QWidget *view = rail.contentWidget(content);
            EXPECT_EQ(view && view->isVisible(), content == order[step]) << step << " " << int(content);
        }
        EXPECT_FALSE(rail.handleButton()->isVisible());
        QWidget *shown = rail.contentWidget(order[step]);
        EXPECT_EQ(shown->geometry(), pixelRectOf(DockRail::contentRect(state, QSizeF(rail.size()))));
        EXPECT_TRUE(paintsSomething(shown));
        clear[step]();
    }
    EXPECT_TRUE(rail.handleButton()->isVisible());
}

TEST(EdgeAlertsTest, SideAlertKeepsItsIconAgainstTheScreenEdge)
{
    for (const char *name : {"left", "right"}) {
        RailFixture fixture(edge(name));
        CalendarEdgeAlert alert(fixture.state);
        EXPECT_EQ(alert.size(), QSize(430, 112));
        const bool left = fixture.state.railEdge() == RailEdge::left;
        EXPECT_EQ(alert.iconRect(), QRectF(left ? 0 : 430 - 88, 10, 88, 92));
        EXPECT_EQ(alert.cardRect(), QRectF(left ? 88 : 430 - 88 - 318, 18, 318, 76));
        EXPECT_EQ(alert.card()->geometry(), alert.cardRect().toRect());
    }
    RailFixture large(QJsonObject{{QStringLiteral("railSize"), QStringLiteral("large")}});
    PrayerEdgeAlert alert(large.state);
    EXPECT_EQ(SideEdgeAlert::frameSize(), QSizeF(537.5, 112));
    EXPECT_EQ(alert.cardRect().size(), QSizeF(332, 82));
    RailLayout::setScaleFactor(1.0);
}

TEST(EdgeAlertsTest, ClipboardPulseOpensTheFileTray)
{
    RailFixture fixture(edge("left"));
    ClipboardEdgePulse pulse(fixture.state);
    pulse.show();
    EXPECT_EQ(pulse.boxRect(), QRectF(10, 0, 106, 92));
    click(&pulse);
    EXPECT_EQ(fixture.state.selectedModule(), RailModule::fileTray);
    EXPECT_TRUE(fixture.state.isExpanded());
}

TEST(EdgeAlertsTest, CollapsedTopRailShowsCardsAndHangsThePulseBelowTheHandle)
{
    RailFixture fixture(edge("top"));
    fixture.platform.appearance.setPrefersReducedMotion(true);
    AppState &state = fixture.state;
    TopDockRail rail(state);
    rail.resize(841, 120);
    rail.show();

    state.setClipboardPulseActive(true);
    EXPECT_TRUE(rail.handleButton()->isVisible());
    EXPECT_TRUE(rail.clipboardPulse()->isVisible());
    EXPECT_EQ(rail.clipboardPulse()->geometry().top(), 18);

    state.setPomodoroAlertVisible(true);
    QWidget *focus = rail.contentWidget(TopDockRail::Content::focusCard);
    EXPECT_TRUE(focus->isVisible());
    EXPECT_FALSE(rail.handleButton()->isVisible());
    EXPECT_FALSE(rail.clipboardPulse()->isVisible()) << "neither handle nor pulse with a card";

    state.setActivePrayerAlert(ActivePrayerAlert{PrayerTime{PrayerName::fajr, state.ports().clock->now(), true}});
    QWidget *prayer = rail.contentWidget(TopDockRail::Content::prayerCard);
    EXPECT_TRUE(prayer->isVisible());
    EXPECT_FALSE(focus->isVisible());
    EXPECT_EQ(prayer->geometry(), pixelRect(QRectF((841 - 332) / 2.0, 18 + 8, 332, 82)));
}

TEST(EdgeAlertsTest, RailViewShowsTheExpandedFormsAndSlidesTheSideRail)
{
    RailFixture fixture;
    AppState &state = fixture.state;
    RailView view(state, &fixture.platform.appearance);
    view.resize(441, 900);
    view.show();
    state.expandPanel();
    EXPECT_TRUE(view.expandedRail()->isVisible());
    EXPECT_TRUE(view.isSliding());
    EXPECT_EQ(view.expandedRail()->x(), 441) << "starts beyond the right edge";

    state.setRailEdge(RailEdge::top);
    EXPECT_TRUE(view.topExpandedRail()->isVisible());

    // With reduced motion the forms switch at once.
    fixture.platform.appearance.setPrefersReducedMotion(true);
    state.setRailEdge(RailEdge::left);
    state.hideToEdge();
    state.expandPanel();
    EXPECT_FALSE(view.isSliding());
    EXPECT_EQ(static_cast<QWidget *>(view.expandedRail())->geometry(), view.rect());
    state.hideToEdge();
    EXPECT_FALSE(view.isSliding());
    EXPECT_FALSE(view.expandedRail()->isVisible());
}

} // namespace

namespace {

// Paints every pending repaint, as the window system would between frames.
void paintPending()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::processEvents();
}

} // namespace

TEST(EdgeAlertsTest, StandingAlertRedrawsOnlyItsRingsAtTwentyFramesASecond)
{
    RailFixture fixture(edge("right"));
    FakeClock &clock = fixture.platform.clock;
    AppState &state = fixture.state;
    CalendarEvent event;
    event.title = QStringLiteral("Design review");
    event.startDate = clock.now().addSecs(240);
    state.setActiveCalendarAlert(event);
    CalendarEdgeAlert alert(state);
    alert.show();
    paintPending();
    ASSERT_TRUE(alert.rings()->isRedrawing());
    const int cardDrawings = alert.card()->drawing().drawings();
    const int tileDrawings = alert.tile()->drawing().drawings();
    ASSERT_GE(cardDrawings, 1);
    ASSERT_GE(tileDrawings, 1);

    // Two seconds of rings: each frame repaints the card's and the tile's
    // part under the rings, which costs a copy of their kept drawing.
    const int runs = clock.runCount();
    for (int frame = 0; frame < 60; ++frame) {
        clock.advance(std::chrono::milliseconds(33));
        paintPending();
    }
    EXPECT_LE(clock.runCount() - runs, 41) << "at most 20 frames a second";
    EXPECT_EQ(alert.card()->drawing().drawings(), cardDrawings);
    EXPECT_EQ(alert.tile()->drawing().drawings(), tileDrawings);

    // A change of state that leaves the card's lines alone does not redraw
    // it; a new title does, once.
    state.setClipboardPulseActive(true);
    paintPending();
    EXPECT_EQ(alert.card()->drawing().drawings(), cardDrawings);
    event.title = QStringLiteral("Design review, moved");
    state.setActiveCalendarAlert(event);
    paintPending();
    EXPECT_EQ(alert.card()->drawing().drawings(), cardDrawings + 1);
    EXPECT_TRUE(alert.card()->shownLines().contains(QStringLiteral("Design review, moved")));

    // Hidden, nothing ticks at all.
    alert.hide();
    const int hiddenRuns = clock.runCount();
    clock.advanceSeconds(2);
    EXPECT_EQ(clock.runCount(), hiddenRuns);
}

TEST(EdgeAlertsTest, WithReducedMotionAStandingAlertNeverWakes)
{
    RailFixture fixture(edge("left"));
    fixture.platform.appearance.setPrefersReducedMotion(true);
    FakeClock &clock = fixture.platform.clock;
    AppState &state = fixture.state;
    DockRail rail(state);
    rail.resize(441, 900);
    rail.show();
    CalendarEvent event;
    event.title = QStringLiteral("Design review");
    event.startDate = clock.now().addSecs(240);
    state.setActiveCalendarAlert(event);
    paintPending();
    auto *alert = static_cast<CalendarEdgeAlert *>(rail.contentWidget(DockRail::Content::calendarAlert));
    ASSERT_TRUE(alert->isVisible());
    EXPECT_FALSE(alert->rings()->isRedrawing());
    EXPECT_TRUE(alert->rings()->isVisible()) << "the rings stand still, but show";
    const int runs = clock.runCount();
    clock.advanceSeconds(5);
    EXPECT_EQ(clock.runCount(), runs);
}
