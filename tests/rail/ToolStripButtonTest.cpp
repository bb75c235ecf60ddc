// The module buttons of the tool strips: selection by click and hover,
// reordering by long press and drag, files, badge and pulses.
#include "rail/ExpandedToolStrip.h"
#include "rail/EdgeNotificationRings.h"
#include "rail/FileDropBubble.h"
#include "kit/RailPainting.h"
#include "rail/SelectionBubble.h"
#include "rail/ToolStripButton.h"
#include "rail/TopExpandedToolStrip.h"
#include "core/RailLayout.h"

#include "RailTestSupport.h"
#include "WaitFor.h"

#include <QMimeData>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Drives a visible side strip through synthetic mouse, hover and drag events. Hover delays, long
// presses and pulses run on the fixture's fake clock, so a test steps to an exact millisecond
// instead of sleeping. The file drop is the exception: its work leaves the main thread and has to
// be waited for.
class ToolStripButtonTest : public testing::Test
{
protected:
    ToolStripButtonTest()
        : strip(fixture.state, RailLayout::sideToolbarLayout(900, 11, true))
    {
        // The overhang is added twice in both directions, once for either side of the 74 by 676
        // strip. The strip must also be shown, since Qt reports the children of a hidden widget as
        // not visible and the checks on rings and bubbles would fail.
        strip.resize(74 + 2 * ToolStrip::overhang, 676 + 2 * ToolStrip::overhang);
        strip.show();
    }

    // Gives nullptr for a module that is hidden from the rail, so look a button up again after
    // changing which modules show.
    ToolStripButton *button(RailModule module) { return strip.button(module); }
    AppState &state() { return fixture.state; }

    // Must stay declared before the strip: the strip is built on the fixture's state and, as
    // members are destroyed in reverse order, goes before it.
    RailFixture fixture;
    ExpandedToolStrip strip;
};

TEST_F(ToolStripButtonTest, ClickSelectsOnlyAnotherModuleAndNothingWhileReordering)
{
    // Counts change signals rather than comparing the selection, because selecting today again
    // would leave the same module and go unnoticed.
    int changes = 0;
    QObject::connect(&state(), &AppState::changed, [&] { ++changes; });
    click(button(RailModule::today));
    EXPECT_EQ(changes, 0) << "the selected module is left alone";

    click(button(RailModule::notes));
    EXPECT_EQ(state().selectedModule(), RailModule::notes);
    EXPECT_TRUE(state().isExpanded());

    // The flag is set by hand, without a drag, to show that the state alone blocks the click.
    // Notes, chosen just before, has to stay selected.
    state().setIsReorderingRail(true);
    click(button(RailModule::focus));
    EXPECT_EQ(state().selectedModule(), RailModule::notes);
}

TEST_F(ToolStripButtonTest, ClickingEveryButtonSelectsItsModule)
{
    // Without motion the bubble is at its button at once.
    fixture.platform.appearance.setPrefersReducedMotion(true);
    // The first module is today, which is already selected, so its click changes nothing and the
    // checks hold all the same.
    for (RailModule module : state().visibleRailModules()) {
        click(button(module));
        EXPECT_EQ(state().selectedModule(), module);
        // geometry() is relative to the parent widget, so comparing the two centres relies on the
        // bubble and the button sharing one.
        EXPECT_EQ(strip.selectionBubble()->geometry().center(), button(module)->geometry().center());
    }
}

TEST_F(ToolStripButtonTest, HoverSelectsAfterItsDelayAndLeavingInTimeSelectsNothing)
{
    // The hover delay is 80 ms. Leaving after 50 ms must cancel the pending selection, or the
    // further 200 ms would carry it well past the delay and select the calendar.
    FakeClock &clock = fixture.platform.clock;
    enter(button(RailModule::calendar));
    clock.advance(50ms);
    leave(button(RailModule::calendar));
    clock.advance(200ms);
    EXPECT_EQ(state().selectedModule(), RailModule::today);

    // Sweeping across buttons selects only where the pointer rests.
    for (RailModule module : {RailModule::calendar, RailModule::prayers, RailModule::notes}) {
        // Three visits of 60 ms add up to 180 ms, more than the delay, yet none reaches 80 ms by
        // itself. A delay that ran on from one button to the next would select here.
        enter(button(module));
        clock.advance(60ms);
        leave(button(module));
    }
    enter(button(RailModule::focus));
    // 79 ms and then 1 ms pin the delay to exactly 80 ms and show that the earlier sweep left
    // nothing counting.
    clock.advance(79ms);
    EXPECT_EQ(state().selectedModule(), RailModule::today);
    clock.advance(1ms);
    EXPECT_EQ(state().selectedModule(), RailModule::focus);

    // Resting on the selected module schedules nothing.
    enter(button(RailModule::focus));
    EXPECT_FALSE(button(RailModule::focus)->hasPendingHoverSelect());
}

TEST_F(ToolStripButtonTest, HoverSelectsNothingWhileReordering)
{
    FakeClock &clock = fixture.platform.clock;
    // The reorder flag is checked at two moments: on entering, where nothing gets scheduled, and
    // when the delay runs out, where a selection that was already scheduled is dropped.
    state().setIsReorderingRail(true);
    enter(button(RailModule::links));
    EXPECT_FALSE(button(RailModule::links)->hasPendingHoverSelect());

    // A reorder that starts after the item was scheduled stops it too.
    state().setIsReorderingRail(false);
    enter(button(RailModule::links));
    state().setIsReorderingRail(true);
    // 100 ms is beyond the 80 ms delay, so the scheduled selection had its chance to run and today
    // stays because of the flag.
    clock.advance(100ms);
    EXPECT_EQ(state().selectedModule(), RailModule::today);
}

TEST(ToolStripButtonRules, AStripThatGoesTakesItsButtonsAndTheirRingsInAnyOrder)
{
    // The rings and the drop bubble are the button's siblings: the strip
    // may delete them before the button, or the button them.
    RailFixture fixture;
    for (const bool buttonFirst : {true, false}) {
        // Made on the heap because the parent's deletion is part of the test: it destroys
        // whichever children are left at that point.
        auto *parent = new QWidget;
        auto *button = new ToolStripButton(fixture.state, RailModule::fileTray, Qt::Vertical, 60.0, 8.0, parent);
        ASSERT_NE(button->rings(), nullptr);
        // The first pass deletes the button and then the parent. The second deletes the rings
        // while the button lives, so the button must notice that its pointer is gone before the
        // parent deletes it in turn.
        if (buttonFirst)
            delete button;
        else
            qDeleteAll(parent->findChildren<EdgeNotificationRings *>(QString(), Qt::FindDirectChildrenOnly));
        // When the button went first it must not be touched any more; the left side of the || is
        // then true and rings() is not called.
        EXPECT_TRUE(buttonFirst || button->rings() == nullptr);
        delete parent;
    }
}

// Zero and negative counts give no badge, 1 to 99 give the number itself, and from 100 on the text
// stays "99+", which keeps it at three characters at most.
TEST(ToolStripButtonRules, BadgeCountsTrayFilesAndCopies)
{
    EXPECT_EQ(ToolStripButton::badgeText(0), std::nullopt);
    EXPECT_EQ(ToolStripButton::badgeText(-1), std::nullopt);
    EXPECT_EQ(ToolStripButton::badgeText(1), std::optional(QStringLiteral("1")));
    EXPECT_EQ(ToolStripButton::badgeText(43), std::optional(QStringLiteral("43")));
    EXPECT_EQ(ToolStripButton::badgeText(99), std::optional(QStringLiteral("99")));
    EXPECT_EQ(ToolStripButton::badgeText(100), std::optional(QStringLiteral("99+")));
    EXPECT_EQ(ToolStripButton::badgeText(4000), std::optional(QStringLiteral("99+")));
}

// The target is the start index plus the travel divided by the step, rounded to a whole place and
// held within the list. With 11 places the range is 0 to 10: 75 / 50 = 1.5 becomes 2, so 3 turns
// into 5, while 9000 / 50 = 180 is cut back to 10.
TEST(ToolStripButtonRules, ReorderTargetFromThePointersTravel)
{
    struct Case
    {
        int start;
        double translation;
        int expected;
    };
    // Step 50: the side strip at 42 + 8.
    const Case cases[] = {
        {3, 74, 4},    // 1.48 places
        {3, 75, 5},    // 1.5 rounds away from zero
        {3, -75, 1},   // and towards the start likewise
        {3, -74, 2},   //
        {3, 24, 3},    // under half a place
        {3, 9000, 10}, // far beyond the end
        {3, -9000, 0}, // far beyond the start
    };
    for (const Case &c : cases)
        EXPECT_EQ(ToolStripButton::reorderTarget(c.start, c.translation, 50, 11), c.expected)
            << c.start << " + " << c.translation;
}

// The step is the button's length plus the gap after it, such as 42 + 8 = 50. It may be a
// fraction: 446 / 11 is about 40.55, and rounding it would add up to an error over a long drag.
TEST(ToolStripButtonRules, ReorderStepIsTheButtonsRealPitch)
{
    EXPECT_EQ(ToolStripButton::reorderStep(Qt::Vertical, 42, 8, 1.0), 50);
    EXPECT_DOUBLE_EQ(ToolStripButton::reorderStep(Qt::Vertical, 446.0 / 11, 0, 1.0), 446.0 / 11);
    // The top strip's buttons stand 54 wide, 8 s apart.
    EXPECT_EQ(ToolStripButton::reorderStep(Qt::Horizontal, std::nullopt, std::nullopt, 1.0), 62);
    // The scale stretches the gap but not the button: 54 + 8 x 1.25 = 64. Scaling both would give
    // 77.5.
    EXPECT_EQ(ToolStripButton::reorderStep(Qt::Horizontal, std::nullopt, std::nullopt, 1.25), 64);
    // Dragging across four buttons of the top strip lands four places on.
    EXPECT_EQ(ToolStripButton::reorderTarget(0, 4 * 62, 62, 11), 4);
}

TEST_F(ToolStripButtonTest, LongPressAndDragReordersAndBlocksSelectionUntilReleased)
{
    FakeClock &clock = fixture.platform.clock;
    ToolStripButton *calendar = button(RailModule::calendar);
    // Kept in screen coordinates because the button changes place during the drag; a point
    // relative to the button would move along with it.
    const QPointF start = calendar->mapToGlobal(QRectF(calendar->rect()).center());
    sendMouseAt(calendar, QEvent::MouseButtonPress, start);
    // After 280 ms the press counts as long. The move of 2 points that follows is 0.04 of a place,
    // so the reorder is under way while the order is still unchanged and the start index is the
    // calendar's own, 1.
    clock.advance(280ms);
    sendMouseAt(calendar, QEvent::MouseMove, start + QPointF(0, 2));
    EXPECT_TRUE(state().isReorderingRail());
    EXPECT_EQ(calendar->reorderStartIndex(), std::optional(1));

    // Two places down: 100 points at a pitch of 50.
    sendMouseAt(calendar, QEvent::MouseMove, start + QPointF(0, 100));
    // 1 + 100 / 50 = 3: prayers and notes each move up one place and the calendar lands behind
    // them.
    EXPECT_EQ(state().visibleRailModules().mid(0, 4),
              (QList<RailModule>{RailModule::today, RailModule::prayers, RailModule::notes, RailModule::calendar}));

    // Every other button waits for the drag to end.
    click(button(RailModule::links));
    // The 100 ms that follow exceed the hover delay, so both ways of selecting, click and hover,
    // are tried against the running drag.
    enter(button(RailModule::links));
    clock.advance(100ms);
    EXPECT_EQ(state().selectedModule(), RailModule::today);

    // The travel counts from where the press began on the screen, however
    // the button moved meanwhile.
    sendMouseAt(calendar, QEvent::MouseMove, start + QPointF(0, 50));
    // The start index is still 1, so 1 + 50 / 50 = 2. Adding the travel to the present index 3
    // would give 4 instead.
    EXPECT_EQ(state().visibleRailModules().indexOf(RailModule::calendar), 2);
    sendMouseAt(calendar, QEvent::MouseButtonRelease, start + QPointF(0, 50));
    EXPECT_FALSE(state().isReorderingRail());
    EXPECT_EQ(calendar->reorderStartIndex(), std::nullopt);
    EXPECT_EQ(state().selectedModule(), RailModule::today) << "a reorder is no click";
    // The strip's list of buttons follows the new order by moving the same object. A rebuilt
    // button would lose the press and the start index in the middle of a drag.
    EXPECT_EQ(strip.buttons().indexOf(calendar), 2);
    EXPECT_EQ(strip.button(RailModule::calendar), calendar) << "the button keeps its identity";
}

// The reorder flag lives in the shared state and blocks clicks and hover there, so it must be
// cleared even if no release event reaches the button. Two ways of losing the button are tried:
// hiding the strip and hiding the module.
TEST_F(ToolStripButtonTest, ARailThatGoesMidDragLeavesNoReorderBehind)
{
    FakeClock &clock = fixture.platform.clock;
    ToolStripButton *focus = button(RailModule::focus);
    const QPointF start = focus->mapToGlobal(QPointF(20, 20));
    sendMouseAt(focus, QEvent::MouseButtonPress, start);
    clock.advance(300ms);
    sendMouseAt(focus, QEvent::MouseMove, start + QPointF(0, 30));
    ASSERT_TRUE(state().isReorderingRail());
    strip.hide();
    EXPECT_FALSE(state().isReorderingRail());
    EXPECT_EQ(focus->reorderStartIndex(), std::nullopt);

    strip.show();
    // The old start point serves again although the button may have changed place in the first
    // drag: the travel is the difference between press and move, not a position in the strip.
    sendMouseAt(focus, QEvent::MouseButtonPress, start);
    clock.advance(300ms);
    sendMouseAt(focus, QEvent::MouseMove, start + QPointF(0, 30));
    ASSERT_TRUE(state().isReorderingRail());
    // Hiding the module being dragged takes its button away.
    state().setRailModule(RailModule::focus, false);
    // Looked up through the strip, because the pointer held in focus is not to be used once the
    // module's button is taken away.
    EXPECT_EQ(strip.button(RailModule::focus), nullptr);
    EXPECT_FALSE(state().isReorderingRail());
}

TEST_F(ToolStripButtonTest, MovingBeforeTheLongPressEndsStartsNoReorder)
{
    FakeClock &clock = fixture.platform.clock;
    ToolStripButton *notes = button(RailModule::notes);
    const QPointF start = notes->mapToGlobal(QRectF(notes->rect()).center());
    sendMouseAt(notes, QEvent::MouseButtonPress, start);
    clock.advance(100ms);
    // 11 points within the first 100 ms make this an ordinary move and give up the long press for
    // good. The button stays down for 300 ms more and then travels 120 points, or 2.4 places,
    // which would have put notes at index 5 had the press still counted.
    sendMouseAt(notes, QEvent::MouseMove, start + QPointF(0, 11));
    clock.advance(300ms);
    sendMouseAt(notes, QEvent::MouseMove, start + QPointF(0, 120));
    sendMouseAt(notes, QEvent::MouseButtonRelease, start + QPointF(0, 120));
    EXPECT_FALSE(state().isReorderingRail());
    EXPECT_EQ(state().visibleRailModules().indexOf(RailModule::notes), 3);
}

// The distance is chosen to tell the two pitches apart. 248 / 62 is exactly 4, while at the side
// strip's 50 it would be 4.96 and round to 5.
TEST_F(ToolStripButtonTest, TopStripReordersByItsOwnPitch)
{
    // Works on the same state as the fixture's side strip, which stays alive beside it; the new
    // order is therefore read from the state and not from either strip.
    TopExpandedToolStrip top(state());
    top.resize(900, 74 + 2 * ToolStrip::overhang);
    top.show();
    FakeClock &clock = fixture.platform.clock;
    ToolStripButton *today = top.button(RailModule::today);
    const QPointF start = today->mapToGlobal(QPointF(27, 21));
    sendMouseAt(today, QEvent::MouseButtonPress, start);
    clock.advance(300ms);
    // Four buttons on, at 62 apart: 248 points.
    sendMouseAt(today, QEvent::MouseMove, start + QPointF(248, 0));
    sendMouseAt(today, QEvent::MouseButtonRelease, start + QPointF(248, 0));
    EXPECT_EQ(state().visibleRailModules().indexOf(RailModule::today), 4);
}

TEST_F(ToolStripButtonTest, FilesOpenTheFileTrayOnlyOverItsButton)
{
    // A real file, since the drop has it looked at on disk. It is deleted when this object goes,
    // so the wait for the tray item has to come before the end of the test.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file.fileName())});

    // The same files over another module's button must change nothing: the drag is refused and
    // neither the drop target nor the selection follows it.
    ToolStripButton *calendar = button(RailModule::calendar);
    QDragEnterEvent enterCalendar(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(calendar, &enterCalendar);
    EXPECT_FALSE(enterCalendar.isAccepted());
    EXPECT_FALSE(calendar->isFileDropTarget());
    EXPECT_EQ(state().selectedModule(), RailModule::today);

    ToolStripButton *tray = button(RailModule::fileTray);
    QDragEnterEvent enterTray(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tray, &enterTray);
    EXPECT_TRUE(enterTray.isAccepted());
    EXPECT_TRUE(tray->isFileDropTarget());
    // The tray is selected as soon as the files enter its button, before they are dropped, and
    // without the hover delay, as the clock has not advanced.
    EXPECT_EQ(state().selectedModule(), RailModule::fileTray);
    // The drop bubble is 1.08 times the button, about its centre, under it.
    ASSERT_NE(tray->dropBubble(), nullptr);
    EXPECT_TRUE(tray->dropBubble()->isVisible());
    // Widget geometry is in whole pixels while 1.08 times the size seldom is, hence the tolerance
    // of 1 here and for the centre.
    EXPECT_NEAR(tray->dropBubble()->width(), tray->geometry().width() * 1.08, 1);
    EXPECT_NEAR(tray->dropBubble()->height(), tray->geometry().height() * 1.08, 1);
    EXPECT_LE((tray->dropBubble()->geometry().center() - tray->geometry().center()).manhattanLength(), 1);
    EXPECT_EQ(calendar->dropBubble(), nullptr);

    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tray, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The target mark goes with the drop itself, whereas the tray item arrives later and needs the
    // wait that follows.
    EXPECT_FALSE(tray->isFileDropTarget());
    // The dropped files are looked at off the main thread.
    EXPECT_TRUE(waitFor([&] { return state().fileTrayItems().size() == 1; }));
}

TEST_F(ToolStripButtonTest, BadgeShowsOnTheFileTrayAlone)
{
    EXPECT_EQ(button(RailModule::fileTray)->badgeText(), std::nullopt);
    // 3 files and 40 copies give 43, which shows that the two lists are added together. The
    // entries are left at their defaults because just their number matters.
    QList<FileTrayItem> files(3);
    QList<ClipboardItem> copies(40);
    state().setFileTrayItems(files);
    state().setClipboardItems(copies);
    EXPECT_EQ(button(RailModule::fileTray)->badgeText(), std::optional(QStringLiteral("43")));
    EXPECT_EQ(button(RailModule::calendar)->badgeText(), std::nullopt);
}

TEST_F(ToolStripButtonTest, ClipboardPulseWigglesTheTrayOnlyWhileTheAnimationIsOn)
{
    FakeClock &clock = fixture.platform.clock;
    ToolStripButton *tray = button(RailModule::fileTray);
    // The pulse is a counter: a change of its value asks for one wiggle, so it is raised by one
    // each time instead of being switched on and off.
    state().setClipboardPulse(state().clipboardPulse() + 1);
    EXPECT_TRUE(tray->isPulsing());
    EXPECT_TRUE(tray->rings()->isVisible());
    clock.advance(650ms);
    EXPECT_FALSE(tray->isPulsing());

    // Switched off during a wiggle: it stops at once, and no new one starts.
    state().setClipboardPulse(state().clipboardPulse() + 1);
    // The second wiggle has only just begun and the clock has not moved, so it ends through the
    // setting and not by running its 650 ms.
    state().setClipboardAnimationEnabled(false);
    EXPECT_FALSE(tray->isPulsing());
    state().setClipboardPulse(state().clipboardPulse() + 1);
    EXPECT_FALSE(tray->isPulsing());
    EXPECT_FALSE(button(RailModule::calendar)->isPulsing());
}

TEST_F(ToolStripButtonTest, AlertsPulseTheirModulesButtons)
{
    CalendarEvent event;
    event.id = QStringLiteral("e1");
    event.title = QStringLiteral("Stand-up");
    state().setActiveCalendarAlert(event);
    EXPECT_TRUE(button(RailModule::calendar)->isPulsing());
    EXPECT_TRUE(button(RailModule::calendar)->rings()->isVisible());
    EXPECT_FALSE(button(RailModule::focus)->isPulsing());

    state().setPomodoroAlertVisible(true);
    EXPECT_TRUE(button(RailModule::focus)->isPulsing());
    state().setPomodoroAlertVisible(false);
    EXPECT_FALSE(button(RailModule::focus)->isPulsing());

    // A strip shown while the alert is already active pulses at once.
    ExpandedToolStrip later(state(), RailLayout::sideToolbarLayout(900, 11, true));
    later.resize(strip.size());
    later.show();
    EXPECT_TRUE(later.button(RailModule::calendar)->isPulsing());
    state().setActiveCalendarAlert(std::nullopt);
    EXPECT_FALSE(later.button(RailModule::calendar)->isPulsing());
    // The rings fade out before they go.
    EXPECT_TRUE(later.button(RailModule::calendar)->rings()->isVisible());
    // Pulsing ends at once when the alert is cleared, but the rings stay visible for the length of
    // their fade and hide at its end.
    fixture.platform.clock.advanceSeconds(EdgeNotificationRings::fadeDuration);
    EXPECT_FALSE(later.button(RailModule::calendar)->rings()->isVisible());
}

TEST_F(ToolStripButtonTest, RingsFadeInAndOutAndAreNeverCutOff)
{
    FakeClock &clock = fixture.platform.clock;
    // The rings exist before an alert does and are shown and hidden rather than created anew, so
    // this pointer holds through the whole test.
    EdgeNotificationRings *rings = button(RailModule::focus)->rings();
    state().setPomodoroAlertVisible(true);
    EXPECT_DOUBLE_EQ(rings->fadeOpacity(clock.now()), 0);
    clock.advanceSeconds(EdgeNotificationRings::fadeDuration / 2);
    EXPECT_NEAR(rings->fadeOpacity(clock.now()), 0.5, 0.01);
    // One and a half fade lengths have now passed in total; the opacity is held at 1 and does not
    // run on to 1.5.
    clock.advanceSeconds(EdgeNotificationRings::fadeDuration);
    EXPECT_DOUBLE_EQ(rings->fadeOpacity(clock.now()), 1);

    // The largest ring (100 x 86 and its stroke) fits the rings' frame,
    // centred on the button.
    EXPECT_GE(rings->width(), 100 + 2 * EdgeNotificationRings::lineWidth);
    EXPECT_GE(rings->height(), 86 + 2 * EdgeNotificationRings::lineWidth);
    EXPECT_EQ(rings->geometry().center(), button(RailModule::focus)->geometry().center());

    state().setPomodoroAlertVisible(false);
    clock.advanceSeconds(EdgeNotificationRings::fadeDuration / 2);
    EXPECT_TRUE(rings->isVisible());
    EXPECT_NEAR(rings->fadeOpacity(clock.now()), 0.5, 0.01);
    // The second half completes the fade exactly, and at that moment the rings must already be
    // hidden.
    clock.advanceSeconds(EdgeNotificationRings::fadeDuration / 2);
    EXPECT_FALSE(rings->isVisible());
}

TEST_F(ToolStripButtonTest, AlertPulseSwingsOnTheClockOnlyWhileItShows)
{
    FakeClock &clock = fixture.platform.clock;
    CalendarEvent event;
    event.title = QStringLiteral("Design review");
    event.startDate = clock.now().addSecs(240);
    state().setActiveCalendarAlert(event);
    ToolStripButton *calendar = button(RailModule::calendar);
    ASSERT_TRUE(calendar->isPulsing());

    // Back and forth, 0.12 s each way, at 20 frames a second with the rings.
    int runs = clock.runCount();
    // The two bounds begin at the wrong ends of the range from 0 to 1, so the checks pass only if
    // the sampled poses really come near both ends.
    double least = 1;
    double most = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // 30 steps of 33 ms make 990 ms, about four full swings of 0.24 s. At 20 frames a second
        // that allows about 20 ticks; separate timers for the pulse and the rings would need
        // nearly twice the limit of 21.
        clock.advance(33ms);
        least = std::min(least, calendar->pulsePose());
        most = std::max(most, calendar->pulsePose());
    }
    EXPECT_LT(least, 0.2);
    EXPECT_GT(most, 0.8);
    EXPECT_LE(clock.runCount() - runs, 21) << "one tick for the pulse and the rings, 20 frames a second";

    // The expanded rail hides with its buttons when it collapses: nothing
    // ticks then, and the swing takes up again when it shows.
    strip.hide();
    // Counted afresh after hiding, so what hiding itself may run is left out and two seconds must
    // pass without a single tick.
    runs = clock.runCount();
    clock.advanceSeconds(2);
    EXPECT_EQ(clock.runCount(), runs);
    strip.show();
    clock.advance(100ms);
    EXPECT_GT(clock.runCount(), runs);
    EXPECT_TRUE(calendar->isPulsing());

    state().setActiveCalendarAlert(std::nullopt);
    EXPECT_FALSE(calendar->isPulsing());
}

TEST_F(ToolStripButtonTest, RingsStandStillWithReducedMotion)
{
    // With reduced motion the alert must still be seen: the rings are shown without redrawing and
    // the button keeps its resting pose of 0.
    fixture.platform.appearance.setPrefersReducedMotion(true);
    state().setPomodoroAlertVisible(true);
    EXPECT_TRUE(button(RailModule::focus)->rings()->isVisible());
    EXPECT_FALSE(button(RailModule::focus)->rings()->isRedrawing());
    EXPECT_EQ(button(RailModule::focus)->pulsePose(), 0);

    fixture.platform.appearance.setPrefersReducedMotion(false);
    // Emitted by hand to make the button read the motion setting again, with the alert itself
    // unchanged.
    Q_EMIT state().changed(); // the state's next change
    EXPECT_TRUE(button(RailModule::focus)->rings()->isRedrawing());
}

TEST(ToolStripBadge, DigitsKeepOneWidthWhateverTheyAre)
{
    // In many fonts a 1 is narrower than an 8. Measuring digits at one common width keeps the
    // badge from changing size while its count changes within the same number of digits.
    const QFont font = RailPainting::font(9, QFont::Bold);
    EXPECT_DOUBLE_EQ(RailPainting::monospacedDigitsWidth(QStringLiteral("11"), font),
                     RailPainting::monospacedDigitsWidth(QStringLiteral("88"), font));
    EXPECT_DOUBLE_EQ(RailPainting::monospacedDigitsWidth(QStringLiteral("17"), font),
                     RailPainting::monospacedDigitsWidth(QStringLiteral("40"), font));
}

// A ring's phase is the fraction left of 0.92 t + 0.26 i, with t in seconds and i the ring's
// index. Over one cycle it grows from 56 x 50 to 100 x 86 while its opacity falls from 0.72 to 0.
TEST(EdgeNotificationRingsRules, RingsGrowAndFadeAQuarterCycleApart)
{
    // 0.92 t + 0.26 i whole: a ring starts a new cycle.
    const EdgeNotificationRings::Ring first = EdgeNotificationRings::ring(0, 0);
    EXPECT_EQ(first.size, QSizeF(56, 50));
    EXPECT_EQ(first.cornerRadius, 22);
    EXPECT_DOUBLE_EQ(first.opacity, 0.72);
    const EdgeNotificationRings::Ring third = EdgeNotificationRings::ring(0, 2);
    EXPECT_DOUBLE_EQ(third.phase, 0.52);
    // The time is chosen so that 0.92 t is 0.74; with the ring's own 0.26 that makes 1, a whole
    // cycle, and the phase is back at 0.
    const EdgeNotificationRings::Ring later = EdgeNotificationRings::ring((1 - 0.26) / 0.92, 1);
    EXPECT_NEAR(later.phase, 0, 1e-9);
    // Taken just before the end, at phase 0.999, because at 1 the ring would start again at its
    // smallest size.
    const EdgeNotificationRings::Ring nearEnd = EdgeNotificationRings::ring(0.999 / 0.92, 0);
    EXPECT_NEAR(nearEnd.size.width(), 100, 0.1);
    EXPECT_NEAR(nearEnd.size.height(), 86, 0.1);
    EXPECT_NEAR(nearEnd.opacity, 0, 0.001);
}

} // namespace
