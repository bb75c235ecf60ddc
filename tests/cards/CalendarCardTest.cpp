/*
 * Checks the calendar card from its day grouping up to its painted pixels. Most tests set the
 * clock, put events into the shared state, build a card on that state and then read its week
 * strip, agenda and header, or click in them. The clock comes first because the days are counted
 * from it. The attendee tests instead build the initials stack alone and inspect the text and
 * pixels it draws. Tests that change the application's layout direction or the default locale set
 * it back at their end.
 */
#include "PlainText.h"
#include "TextRecorder.h"
#include "DayCardFixture.h"

#include "cards/calendar/AttendeeInitialsStack.h"
#include "kit/KitText.h"
#include "cards/calendar/CalendarAgendaList.h"
#include "cards/calendar/CalendarCard.h"
#include "cards/calendar/CalendarEmptyAgendaRow.h"
#include "cards/calendar/CalendarEventAgendaRow.h"
#include "cards/calendar/CalendarWeekStrip.h"
#include "cards/calendar/MeetingLinkButton.h"
#include "kit/KitSegmentedControl.h"

#include <QAbstractButton>
#include "cards/calendar/TimelineMarker.h"

#include <QApplication>
#include <QPointer>
#include "kit/RailPainting.h"
#include "rail/RailView.h"
#include "services/CalendarService.h"
#include "theme/ColorContrast.h"
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The id fills the first two fields and the last three stay empty; a test that needs a location, a
// link or attendees sets it by name afterwards.
CalendarEvent event(const QString &id, const QDateTime &start, int minutes)
{
    return CalendarEvent{id, id, start, start.addSecs(minutes * 60), {}, {}, {}};
}

class CalendarCardTest : public DayCardFixture
{
protected:
    // The strip hands its cells out as plain buttons, while the tests ask for selection and
    // weekday text. The cast is unchecked, so it holds only as long as the strip is made of
    // CalendarWeekStripCell.
    QList<CalendarWeekStripCell *> cells(CalendarCard &card)
    {
        QList<CalendarWeekStripCell *> result;
        for (QAbstractButton *cell : card.weekStrip()->cells())
            result.append(static_cast<CalendarWeekStripCell *>(cell));
        return result;
    }
};

} // namespace

TEST_F(CalendarCardTest, WeekCrossesAMonthEndAndASummerTimeChangeDayByDay)
{
    // Europe/London puts its clocks forward on Sunday 29 March 2026; local
    // midnight of Monday 30 March is 23:00 UTC on the 29th.
    useTimeZone("Europe/London");
    setNow(local(2026, 3, 26, 12, 0));
    // No events are passed, and still seven days must come back: the week is laid out from the
    // clock, not from what happens in it.
    const QList<CalendarDayGroup> days = CalendarCard::upcomingDays({}, now());
    ASSERT_EQ(days.size(), 7);
    QStringList ids;
    for (int i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].day, QDate(2026, 3, 26).addDays(i));
        ids.append(days[i].id());
    }
    // An id taken from the UTC date of local midnight would name 2026-03-29 twice here, for Sunday
    // and again for Monday.
    EXPECT_EQ(ids, (QStringList{"2026-03-26", "2026-03-27", "2026-03-28", "2026-03-29", "2026-03-30", "2026-03-31",
                                "2026-04-01"}));

    // Choosing Monday shows Monday's events, not Sunday's.
    state->setCalendarEvents({event(QStringLiteral("sunday"), local(2026, 3, 29, 9, 0), 30),
                              event(QStringLiteral("monday"), local(2026, 3, 30, 0, 30), 30)});
    // Monday's event starts at 00:30 local summer time, which is 23:30 UTC on Sunday, so grouping
    // by UTC would put it on the wrong day.
    CalendarCard card(*state);
    const QList<CalendarWeekStripCell *> strip = cells(card);
    ASSERT_EQ(strip.size(), 7);
    EXPECT_EQ(strip[0]->accessibleName(), "Today 26");
    // Cell 0 is the 26th, so cell 4 is Monday the 30th.
    QTest::mouseClick(strip[4], Qt::LeftButton);
    EXPECT_EQ(card.selectedDayID(), "2026-03-30");
    // Counts the highlighted cells instead of looking at the clicked one alone, so that today's
    // cell is also seen to have let go.
    int selected = 0;
    for (CalendarWeekStripCell *cell : cells(card))
        selected += cell->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    ASSERT_EQ(card.agenda()->rows().size(), 1);
    EXPECT_EQ(card.agenda()->rows()[0]->event().id, "monday");
    EXPECT_EQ(card.headerDate(), "Monday, Mar 30");
    EXPECT_EQ(plain(card.summaryText()), "1 events");
}

TEST_F(CalendarCardTest, EventsBelongToTheDayTheyStartOn)
{
    setNow(local(2026, 3, 14, 12, 0));
    // Runs from 22:00 on the 13th to 22:00 on the 14th. It covers most of today and must still be
    // absent from today's list.
    const CalendarEvent yesterday = event(QStringLiteral("yesterday"), local(2026, 3, 13, 22, 0), 24 * 60);
    // Ends at 01:00 on the 15th, yet counts for the 14th alone; the next day has to stay empty.
    const CalendarEvent late = event(QStringLiteral("late"), local(2026, 3, 14, 23, 30), 90);
    const CalendarEvent early = event(QStringLiteral("early"), local(2026, 3, 14, 8, 0), 30);
    const QList<CalendarDayGroup> days = CalendarCard::upcomingDays({yesterday, early, late}, now());
    ASSERT_EQ(days[0].events.size(), 2);
    EXPECT_EQ(days[0].events[0].id, "early");
    EXPECT_EQ(days[0].events[1].id, "late");
    EXPECT_TRUE(days[1].events.isEmpty());
    EXPECT_EQ(plain(CalendarCard::summary(days[0])), "2 events");
    EXPECT_EQ(CalendarCard::summary(days[1]), "Clear");
}

TEST_F(CalendarCardTest, AStaleChoiceShowsTheFirstDayWithNoCellHighlighted)
{
    // One minute before midnight, so the card's first choice is a day that is about to leave the
    // week.
    setNow(local(2026, 3, 14, 23, 59));
    CalendarCard card(*state);
    EXPECT_EQ(card.selectedDayID(), "2026-03-14");
    // Midnight passes while the card is shown.
    setNow(local(2026, 3, 15, 0, 1));
    // The state changes after the clock has moved, which gives the card cause to look at its days
    // again. The chosen id is still 2026-03-14, and the week now begins on the 15th.
    state->setCalendarEvents({event(QStringLiteral("sunday"), local(2026, 3, 15, 9, 0), 30)});
    EXPECT_EQ(card.headerDate(), "Sunday, Mar 15");
    for (CalendarWeekStripCell *cell : cells(card))
        EXPECT_FALSE(cell->isSelected());
    // The agenda falls back together with the header: it lists the event of the 15th.
    ASSERT_EQ(card.agenda()->rows().size(), 1);
}

TEST_F(CalendarCardTest, EmptyDaysSayWhetherTheyAreToday)
{
    setNow(local(2026, 3, 14, 12, 0));
    CalendarCard card(*state);
    auto empty = card.agenda()->findChild<CalendarEmptyAgendaRow *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "No events today.");
    EXPECT_EQ(card.summaryText(), "Clear");
    // Cell 2 is the 16th, a day other than today, where the shorter sentence is expected.
    QTest::mouseClick(cells(card)[2], Qt::LeftButton);
    // Looked up afresh, because choosing another day may replace the row and leave the earlier
    // pointer dangling.
    empty = card.agenda()->findChild<CalendarEmptyAgendaRow *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), "No events.");
    for (CalendarWeekStripCell *cell : cells(card))
        EXPECT_FALSE(cell->hasEvents());
}

TEST_F(CalendarCardTest, LeadSegmentsWriteThroughTheStateAndANewCardReadsThemBack)
{
    setNow(local(2026, 3, 14, 9, 0));
    state->setCalendarEvents({event(QStringLiteral("a"), local(2026, 3, 14, 10, 0), 30)});
    {
        // This card lives in a scope of its own. It is gone before the next one is built, so the
        // second card can know the chosen lead only through the state.
        CalendarCard card(*state);
        CalendarEventAgendaRow *row = card.agenda()->rows().value(0);
        // value(0) gives null for an empty list, so a missing row ends the test here instead of
        // crashing it below.
        ASSERT_NE(row, nullptr);
        KitSegmentedControl *lead = row->leadControl();
        EXPECT_EQ(lead->chosenIndex(), 0); // 10 by default
        // The third segment stands for 2 minutes; that its index is also 2 is a coincidence, as
        // index 0 stands for 10.
        lead->segmentAt(2)->click();
        EXPECT_EQ(state->calendarAlertLeadMinutesByEventID().value(QStringLiteral("a")), 2);
        // The choice has to reach the stored preferences as well as the state in memory.
        EXPECT_EQ(platform.preferences.value(QStringLiteral("calendarAlertLeadMinutesByEventID")).toObject().value("a").toInt(), 2);
    }
    CalendarCard again(*state);
    EXPECT_EQ(again.agenda()->rows().value(0)->leadControl()->currentValue(), QStringLiteral("2"));

    // A stored lead that no segment stands for chooses none.
    state->setCalendarAlertLeadMinutesByEventID({{QStringLiteral("a"), 15}});
    // Asked of the card already open, which has to follow a change made outside it. 15 is no
    // segment's value, and -1 means none is chosen.
    EXPECT_EQ(again.agenda()->rows().value(0)->leadControl()->chosenIndex(), -1);
}

TEST_F(CalendarCardTest, RowPartsFollowTheEvent)
{
    setNow(local(2026, 3, 14, 10, 0));
    CalendarEvent first = event(QStringLiteral("first"), now(), 30); // starts exactly now
    // Six guests: three circles with initials and a fourth reading "+3".
    first.attendeeInitials = {"A", "B", "C", "D", "E", "F"};
    // Nothing but blanks and a line break, which has to count as no location at all.
    first.location = QStringLiteral("  \n ");
    CalendarEvent middle = event(QStringLiteral("middle"), now().addSecs(3600), 30);
    // Four guests would fit four circles, but the fourth circle is kept for the overflow, so this
    // row reads "+1".
    middle.attendeeInitials = {"A", "B", "C", "D"};
    middle.location = QStringLiteral(" Room 4 ");
    middle.meetingURL = QUrl(QStringLiteral("https://meet.example.com/m"));
    CalendarEvent last = event(QStringLiteral("last"), now().addSecs(7200), 30);
    state->setCalendarEvents({first, middle, last});
    CalendarCard card(*state);
    const QList<CalendarEventAgendaRow *> rows = card.agenda()->rows();
    ASSERT_EQ(rows.size(), 3);

    EXPECT_TRUE(rows[0]->marker()->isFirst());
    EXPECT_FALSE(rows[0]->marker()->isLast());
    EXPECT_FALSE(rows[1]->marker()->isFirst());
    EXPECT_FALSE(rows[1]->marker()->isLast());
    EXPECT_TRUE(rows[2]->marker()->isLast());

    EXPECT_EQ(rows[0]->attendees()->circleCount(), 4);
    EXPECT_EQ(plain(rows[0]->attendees()->overflowText()), "+3");
    EXPECT_EQ(plain(rows[1]->attendees()->overflowText()), "+1");
    // The card is never shown in this test, so isVisible() would be false for all its parts.
    // isHidden() tells whether this one was hidden on purpose.
    EXPECT_TRUE(rows[2]->attendees()->isHidden());

    EXPECT_FALSE(rows[0]->showsLocation());
    EXPECT_EQ(CalendarEventAgendaRow::cleanedLocation(middle), "Room 4");
    EXPECT_TRUE(rows[1]->showsLocation());
    // U+202F is the narrow no-break space between the time and AM. Written as an escape, it cannot
    // be mistaken for an ordinary space.
    EXPECT_EQ(CalendarEventAgendaRow::timeRange(middle), "11:00\u202FAM - 11:30\u202FAM");

    // In progress at both ends, not a minute after.
    EXPECT_TRUE(CalendarEventAgendaRow::isInProgress(first, first.startDate));
    // The event runs from 10:00 to 10:30 and both of these moments count; 10:31 does not.
    EXPECT_TRUE(CalendarEventAgendaRow::isInProgress(first, first.endDate));
    EXPECT_FALSE(CalendarEventAgendaRow::isInProgress(first, first.endDate.addSecs(60)));

    EXPECT_EQ(rows[0]->meetingButton(), nullptr);
    MeetingLinkButton *button = rows[1]->meetingButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "https://meet.example.com/m");
    QTest::mouseClick(button, Qt::LeftButton);
    // Compares the whole list, so one click must open exactly one link.
    EXPECT_EQ(platform.urlOpener.opened, QList<QUrl>{QUrl(QStringLiteral("https://meet.example.com/m"))});
}

TEST_F(CalendarCardTest, RowsStayWhileTheirDayIsUnchanged)
{
    setNow(local(2026, 3, 14, 9, 0));
    state->setCalendarEvents({event(QStringLiteral("a"), local(2026, 3, 14, 10, 0), 30)});
    CalendarCard card(*state);
    // QPointer turns null when its row is destroyed, which is how a needless rebuild shows.
    QPointer<CalendarEventAgendaRow> row = card.agenda()->rows().value(0);
    state->setReminders({});
    // The same events are set once more. An equal list must not cost the rows, nor must the
    // reminders changed just before.
    state->setCalendarEvents(state->calendarEvents());
    EXPECT_FALSE(row.isNull());
}


TEST_F(CalendarCardTest, TheStatusSaysOnceWhatTheReadLeftOut)
{
    setNow(local(2026, 3, 14, 9, 0));
    CalendarCard card(*state);
    EXPECT_EQ(card.statusText(), QString());
    const QString leftOut = QStringLiteral("Some repeating events were not shown.");
    state->setCalendarStatusMessage(leftOut);
    EXPECT_EQ(card.statusText(), leftOut);
    // Searches the labels at every depth of the card and counts those holding the sentence; a
    // second place repeating it would make this 2.
    int saying = 0;
    for (const KitText *label : card.findChildren<KitText *>())
        saying += label->text().contains(leftOut) ? 1 : 0;
    EXPECT_EQ(saying, 1);
    // An empty message has to take the sentence away again, not leave the last one standing.
    state->setCalendarStatusMessage(QString());
    EXPECT_EQ(card.statusText(), QString());
}

// Every sentence of what a read left out shows whole at the card's width,
// its counts above all.
TEST_F(CalendarCardTest, TheStatusShowsEveryCountWhole)
{
    setNow(local(2026, 3, 14, 9, 0));
    EventStoreEvents read;
    // A skipped count, an incomplete read and a file over the limit together make the status long
    // enough to put the wrapping to the test.
    read.skippedLines = 2130000;
    read.incomplete = true;
    read.tooLargeFiles = {u"shared/export.ics"_qs};
    read.maximumFileSize = 128LL * 1024 * 1024;
    state->setCalendarStatusMessage(CalendarService::status(read));
    CalendarCard card(*state);
    card.resize(int(RailLayout::cardWidth()), 900);
    // The lines depend on the width the label is given, so the card is shown and its pending
    // layout events are run before they are read.
    card.show();
    QApplication::processEvents();

    const auto *status = card.findChild<KitText *>(QStringLiteral("calendar.status"));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isElided()) << status->lines().join(u'|').toStdString();
    // The lines are joined with a space, so a count broken across two of them would read "213
    // 0000" and fail.
    EXPECT_TRUE(status->lines().join(u' ').contains(u"2130000"_qs)) << status->lines().join(u'|').toStdString();
}

TEST_F(CalendarCardTest, ADayOfManyEventsMakesRowsOnlyAsTheyComeIntoView)
{
    setNow(local(2026, 3, 14, 0, 0));
    QList<CalendarEvent> events;
    // Starts lie two minutes apart, so the last of the 400 begins 47880 seconds after midnight, at
    // 13:18, and all belong to one day.
    for (int i = 0; i < 400; ++i)
        events.append(event(QString::number(i), local(2026, 3, 14, 0, 0).addSecs(i * 120), 1));
    state->setCalendarEvents(events);
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(380, 600);
    // Made with new because setWidget() hands the card to the scroll area, which deletes it.
    auto *card = new CalendarCard(*state);
    area.setWidget(card);
    area.show();
    // Lets the event loop run, so that the layout and the first rows are in place before they are
    // counted.
    QTest::qWait(50);
    const qsizetype first = card->agenda()->rows().size();
    EXPECT_EQ(card->agenda()->eventCount(), 400);
    EXPECT_GE(first, CalendarAgendaList::rowBatch);
    // An upper bound in batches rather than an exact number, since how many rows fit depends on
    // their height. It still fails if all 400 are made at once.
    EXPECT_LE(first, 4 * CalendarAgendaList::rowBatch);

    // Scrolling to the end brings more, never all at once.
    QScrollBar *bar = area.verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(50);
    const qsizetype scrolled = card->agenda()->rows().size();
    EXPECT_GT(scrolled, first);
    EXPECT_LE(scrolled, first + 4 * CalendarAgendaList::rowBatch);
    // The second row still belongs to the second event, so scrolling added rows after the first
    // ones and did not replace them.
    EXPECT_EQ(card->agenda()->rows().value(1)->event().id, u"1"_qs);

    // A change elsewhere in the state keeps the rows made.
    QPointer<CalendarEventAgendaRow> row = card->agenda()->rows().value(0);
    state->setReminders({});
    EXPECT_FALSE(row.isNull());
    // The number must also stay as scrolled, not drop back to the first batch.
    EXPECT_EQ(card->agenda()->rows().size(), scrolled);
}

// The initials keep to the part of their circle the circle above leaves
// showing, the "+n" circle shows on the card's ground in both looks, and
// "+n" reads plus first in an Arabic line too.
TEST_F(CalendarCardTest, AttendeeCirclesShowTheirInitialsWholeAndTheOverflowPlusFirst)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        // The whole interface's direction, as under Arabic: the painter
        // takes its text direction from the application.
        QApplication::setLayoutDirection(direction);
        for (const TovikColorScheme scheme : {TovikColorScheme::light, TovikColorScheme::dark}) {
            // Three pairs with a wide W, the hardest to fit, are drawn as initials; the fourth
            // guest goes into the "+1" circle.
            AttendeeInitialsStack stack({u"WW"_qs, u"CW"_qs, u"MW"_qs, u"JD"_qs});
            stack.setLayoutDirection(direction);
            stack.setProperty(RailPainting::colorSchemeProperty, int(scheme));
            const bool rtl = direction == Qt::RightToLeft;
            const QString look = QStringLiteral("%1, %2").arg(rtl ? u"right to left" : u"left to right",
                                                               scheme == TovikColorScheme::dark ? u"dark" : u"light");

            TextRecorder recorder(stack.size());
            // Rendered without flags, so the widget's window background is not painted. In the
            // image further down, the ground it is filled with therefore stays visible around the
            // circles.
            stack.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
            for (const DrawnText &text : recorder.texts()) {
                const int position = int(QStringList{u"WW"_qs, u"CW"_qs, u"MW"_qs}.indexOf(plain(text.text)));
                // Skips the overflow text, whose index is -1, and the first circle, index 0, which
                // nothing covers.
                if (position <= 0)
                    continue;
                // The circle above covers the leading 7 points of this one.
                const double x = position * 21.0;
                // Circles are 28 wide and 21 apart. The second spans 21 to 49, the first covers it
                // up to 28, and 28 to 49 remains. Right to left, the same strip is mirrored from
                // the stack's width W: W - 49 to W - 28.
                const double shownStart = rtl ? stack.width() - x - 28 : x + 7;
                const double shownEnd = shownStart + 21;
                EXPECT_GE(text.left, shownStart) << look.toStdString() << ": " << text.text.toStdString();
                EXPECT_LE(text.right, shownEnd) << look.toStdString() << ": " << text.text.toStdString();
            }

            // The overflow circle's rim against the card's ground.
            const QColor ground = ColorContrast::cardGround(scheme);
            QImage image(stack.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            stack.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            // A contrast of 1 means equal colours. The best of the three outermost pixels counts,
            // because smoothing can blend the very edge into the ground; row 14 is half the height
            // of a circle.
            double rim = 1;
            for (int inset = 0; inset < 3; ++inset) {
                // The overflow circle comes last, so its free edge is at the right, or at the left
                // when the direction is reversed.
                const int x = rtl ? inset : stack.width() - 1 - inset;
                rim = std::max(rim, ColorContrast::contrast(image.pixelColor(x, 14), ground));
            }
            EXPECT_GE(rim, 3.0) << look.toStdString();

            // The plus stands left of the number, as it does in English.
            EXPECT_EQ(plain(stack.overflowText()), u"+1"_qs);
            // The painter may draw "+1" in one piece or in two, so both parts are looked for. No
            // initials hold a plus or a digit, so neither can be confused with them.
            std::optional<DrawnText> plus, number;
            for (const DrawnText &text : recorder.texts()) {
                if (text.text.contains(u'+'))
                    plus = text;
                if (text.text.contains(u'1'))
                    number = text;
            }
            ASSERT_TRUE(plus && number) << look.toStdString();
            // In one piece, the text must run left to right for the plus to come first. In two,
            // the plus must end where the number begins, give or take half a pixel.
            if (plus->text == number->text)
                EXPECT_FALSE(plus->rightToLeft) << look.toStdString();
            else
                EXPECT_LE(plus->right, number->left + 0.5) << look.toStdString();
        }
    }
    // The direction belongs to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// A meeting of thousands shows four initials; its "+n" counts every guest,
// and the number stands whole inside its capsule, however many digits it has.
TEST_F(CalendarCardTest, TheOverflowCountsEveryAttendeeAndShowsTheNumberWhole)
{
    const QStringList initials{u"WW"_qs, u"CW"_qs, u"MW"_qs, u"JD"_qs};
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const qsizetype count : {qsizetype(0), qsizetype(5), qsizetype(5000), qsizetype(1234567)}) {
            AttendeeInitialsStack stack(initials, count);
            stack.setLayoutDirection(direction);
            // Three guests are shown and the others counted. A count of 5000 gives "+4997"; a
            // count of 0 falls back to the four initials handed in and gives "+1".
            const QString expected = u'+' + QString::number(std::max<qsizetype>(count, 4) - 3);
            EXPECT_EQ(plain(stack.overflowText()), expected);

            TextRecorder recorder(stack.size());
            stack.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
            // The painter may hand the plus and the digits over apart.
            QString drawn;
            for (const DrawnText &text : recorder.texts()) {
                if (initials.contains(plain(text.text)))
                    continue;
                // Pieces are joined in the order they were drawn, so the comparison after the loop
                // also fails if a digit is missing or cut short.
                drawn += plain(text.text);
                // Drawn at the circles' own size, never shrunk, inside the stack.
                EXPECT_GE(text.font.pixelSize(), 9) << expected.toStdString();
                EXPECT_GE(text.left, 0.0) << expected.toStdString();
                EXPECT_LE(text.right, double(stack.width())) << expected.toStdString();
            }
            EXPECT_EQ(drawn, expected);
        }
    }
}

// Under an Arabic locale the abbreviated weekdays are whole words, too wide
// for a cell: the row takes the locale's shorter names rather than shrink
// them past reading; English keeps its abbreviations.
TEST_F(CalendarCardTest, WeekdayNamesStayReadableUnderAnArabicLocale)
{
    setNow(local(2026, 3, 26, 12, 0));
    for (const QString &name : {QStringLiteral("ar_EG"), QStringLiteral("en_US")}) {
        // Set before the card is built, so that its weekday names come from this locale from the
        // start.
        QLocale::setDefault(QLocale(name));
        CalendarCard card(*state);
        // Seven cells share 276 pixels, which leaves each less than 40 for its weekday.
        card.resize(276, 600);
        card.show();
        QApplication::processEvents();
        const QList<CalendarWeekStripCell *> strip = cells(card);
        ASSERT_EQ(strip.size(), 7);
        const QFont base = RailPainting::font(10, QFont::Bold);
        // Today's cell reads "Today" in the interface's language.
        for (const CalendarWeekStripCell *cell : strip.mid(1)) {
            // Repeats the fitting on the name the cell chose. Starting from 10 pixels, the name
            // may lose no more than one to fit the cell's real width.
            const QFont fitted = KitText::fitted(cell->shownWeekday(), base, cell->width(), 0.75);
            EXPECT_GE(fitted.pixelSize(), 9) << name.toStdString() << ": " << cell->shownWeekday().toStdString();
        }
        // The 26th is a Thursday, so the next cell is Friday. Shortening the names for Arabic must
        // not shorten the English ones, which fit.
        if (name == u"en_US") {
            EXPECT_EQ(strip[1]->shownWeekday(), u"Fri"_qs);
        }
    }
    // The default locale holds for the whole process, and other tests here compare English dates
    // such as "Monday, Mar 30".
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}
