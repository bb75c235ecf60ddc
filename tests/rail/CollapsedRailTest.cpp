#include "RailStateFixture.h"
#include "WaitFor.h"

#include "rail/DockRail.h"
#include "rail/EdgeHandle.h"
#include "rail/EdgeHandleButton.h"
#include "rail/RailVerticalAlignment.h"
#include "rail/TopDockRail.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

using CollapsedRailTest = RailStateFixture;

CalendarEvent anEvent()
{
    return CalendarEvent{QStringLiteral("e1"), QStringLiteral("Standup"), QDateTime::currentDateTimeUtc(),
                         QDateTime::currentDateTimeUtc().addSecs(900), {}, {}, {}};
}

TEST_F(CollapsedRailTest, AlertsTakePrecedenceInOrder)
{
    EXPECT_EQ(DockRail::content(*state), DockRail::Content::handle);
    EXPECT_EQ(TopDockRail::content(*state), TopDockRail::Content::handleGroup);

    state->setClipboardPulseActive(true);
    state->setPomodoroAlertVisible(true);
    state->setActiveReminderAlert(ActiveReminderAlert{ReminderItem{}, QDateTime::currentDateTimeUtc()});
    state->setActivePrayerAlert(ActivePrayerAlert{});
    state->setActiveCalendarAlert(anEvent());

    const struct
    {
        DockRail::Content side;
        TopDockRail::Content top;
        std::function<void(AppState &)> clearIt;
    } steps[] = {
        {DockRail::Content::calendarAlert, TopDockRail::Content::calendarCard,
         [](AppState &s) { s.setActiveCalendarAlert(std::nullopt); }},
        {DockRail::Content::prayerAlert, TopDockRail::Content::prayerCard,
         [](AppState &s) { s.setActivePrayerAlert(std::nullopt); }},
        {DockRail::Content::reminderAlert, TopDockRail::Content::reminderCard,
         [](AppState &s) { s.setActiveReminderAlert(std::nullopt); }},
        {DockRail::Content::pomodoroAlert, TopDockRail::Content::focusCard,
         [](AppState &s) { s.setPomodoroAlertVisible(false); }},
        // At the top the pulse hangs below the handle instead.
        {DockRail::Content::clipboardPulse, TopDockRail::Content::handleGroup,
         [](AppState &s) { s.setClipboardPulseActive(false); }},
        {DockRail::Content::handle, TopDockRail::Content::handleGroup, [](AppState &) {}},
    };
    for (const auto &step : steps) {
        EXPECT_EQ(DockRail::content(*state), step.side);
        EXPECT_EQ(TopDockRail::content(*state), step.top);
        step.clearIt(*state);
    }
}

TEST_F(CollapsedRailTest, HandleHugsTheScreenEdgeAtTheChosenHeight)
{
    const QSizeF panel(18, 716);
    const struct
    {
        RailEdge edge;
        RailVerticalPosition position;
        QPointF topLeft;
    } cases[] = {
        {RailEdge::left, RailVerticalPosition::top, {0, 0}},
        {RailEdge::left, RailVerticalPosition::center, {0, 310}},
        {RailEdge::left, RailVerticalPosition::bottom, {0, 620}},
        {RailEdge::right, RailVerticalPosition::bottom, {0, 620}},
    };
    for (const auto &c : cases) {
        state->setRailEdge(c.edge);
        state->setRailVerticalPosition(c.position);
        EXPECT_EQ(DockRail::contentRect(*state, panel), QRectF(c.topLeft, QSizeF(18, 96)));
    }
    // In a wider panel (the pulse), the content keeps to the screen edge.
    EXPECT_EQ(alignedRect(railAlignment(RailVerticalPosition::center, RailEdge::right), QSizeF(18, 96),
                          QRectF(0, 0, 116, 716)),
              QRectF(98, 310, 18, 96));
    EXPECT_EQ(railAlignment(RailVerticalPosition::bottom, RailEdge::top), Qt::AlignTop | Qt::AlignHCenter);

    // The alert strip is 430·s wide and 112 high at every size.
    RailLayout::setScaleFactor(1.25);
    state->setPomodoroAlertVisible(true);
    state->setRailVerticalPosition(RailVerticalPosition::center);
    EXPECT_EQ(DockRail::contentRect(*state, QSizeF(537.5, 851.5)), QRectF(0, 369.75, 537.5, 112));
}

TEST_F(CollapsedRailTest, TopCardsHangBelowTheHandleUnscaled)
{
    state->setActivePrayerAlert(ActivePrayerAlert{});
    EXPECT_EQ(TopDockRail::cardRect(*state, 841), QRectF(254.5, 26, 332, 82));
    RailLayout::setScaleFactor(1.25);
    state->setActivePrayerAlert(std::nullopt);
    state->setPomodoroAlertVisible(true);
    EXPECT_EQ(TopDockRail::cardRect(*state, 861), QRectF(271.5, 30.5, 318, 76));
    EXPECT_EQ(TopDockRail::handleRect(861), QRectF(370.5, 0, 120, 22.5));
    EXPECT_EQ(TopDockRail::pulseRect(861), QRectF(377.5, 22.5, 106, 92));
}

TEST_F(CollapsedRailTest, HandleSizesAndSymbols)
{
    EXPECT_EQ(EdgeHandle::handleSize(RailEdge::left), QSizeF(18, 96));
    EXPECT_EQ(EdgeHandle::handleSize(RailEdge::top), QSizeF(96, 18));
    RailLayout::setScaleFactor(1.25);
    EXPECT_EQ(EdgeHandle::handleSize(RailEdge::right), QSizeF(22.5, 96));
    EXPECT_EQ(EdgeHandle::handleSize(RailEdge::top), QSizeF(120, 22.5));

    using Symbol = EdgeHandle::Symbol;
    EXPECT_EQ(EdgeHandle::symbol(RailEdge::left, false), (Symbol{"chevron.right", 8, false, {2, 0}}));
    EXPECT_EQ(EdgeHandle::symbol(RailEdge::right, false), (Symbol{"chevron.left", 8, false, {-2, 0}}));
    EXPECT_EQ(EdgeHandle::symbol(RailEdge::top, false), (Symbol{"chevron.down", 8, false, {0, 2}}));
    EXPECT_EQ(EdgeHandle::symbol(RailEdge::top, true), (Symbol{"tray.and.arrow.down", 11, true, {0, 0}}));
}

TEST_F(CollapsedRailTest, ClickingTheHandleExpands)
{
    DockRail rail(*state);
    rail.resize(18, 716);
    rail.show();
    EXPECT_EQ(rail.handleButton()->toolTip(), QStringLiteral("Open Amvo"));
    EXPECT_EQ(rail.handleButton()->handle()->toolTip(), QStringLiteral("Hover to show Amvo"));
    EXPECT_EQ(rail.handleButton()->geometry(), QRect(0, 310, 18, 96));
    rail.handleButton()->click();
    EXPECT_TRUE(state->isExpanded());
}

TEST_F(CollapsedRailTest, HiddenHandleDrawsNothingButTakesFileDrags)
{
    state->setShowEdgeHandle(false);
    EdgeHandle handle(*state);
    handle.resize(18, 96);
    QImage drawn(handle.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    handle.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            ASSERT_EQ(qAlpha(drawn.pixel(x, y)), 0) << x << "," << y;
    }

    // Plain text is refused and changes nothing.
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDragEnterEvent textDrag(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&handle, &textDrag);
    EXPECT_FALSE(textDrag.isAccepted());
    EXPECT_FALSE(handle.isFileDropTarget());
    EXPECT_FALSE(state->isExpanded());

    // A file opens the File Tray while still dragging; the drop adds it.
    QTemporaryDir folder;
    QFile(folder.filePath(QStringLiteral("a.txt"))).open(QIODevice::WriteOnly);
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(folder.filePath(QStringLiteral("a.txt")))});
    QDragEnterEvent fileDrag(QPoint(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&handle, &fileDrag);
    EXPECT_TRUE(fileDrag.isAccepted());
    EXPECT_TRUE(handle.isFileDropTarget());
    EXPECT_TRUE(state->isExpanded());
    EXPECT_EQ(state->selectedModule(), RailModule::fileTray);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&handle, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The dropped files are looked at off the main thread.
    EXPECT_TRUE(waitFor([&] { return state->fileTrayItems().size() == 1; }));
}

TEST_F(CollapsedRailTest, VisibleHandlePaintsItsCapsule)
{
    EdgeHandle handle(*state);
    handle.resize(18, 96);
    QImage drawn(handle.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    handle.render(&drawn);
    EXPECT_GT(qAlpha(drawn.pixel(9, 48)), 0);
    // Rounded ends: at most a trace of shadow in the corners.
    EXPECT_LT(qAlpha(drawn.pixel(0, 0)), 30);
}

} // namespace
