// The calendar a date field opens, and the time field beside it: in the
// look and the locale of the field, with nothing of the stock controls'
// own colours or arrows.
#include "kit/RailPainting.h"
#include "kit/KitCalendar.h"
#include "kit/KitDateField.h"
#include "kit/KitDatePopup.h"
#include "kit/KitLook.h"
#include "kit/KitTextField.h"
#include "kit/KitPalette.h"
#include "kit/KitTimeField.h"

#include "rail/RailView.h"
#include "theme/TovikStyle.h"

#include "TextRecorder.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpression>
#include <QApplication>
#include <QTableView>
#include <QTextCharFormat>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(KitCalendarTest, TheDateFieldsCalendarIsNamedInTheFieldsLocaleAndDrawnInItsLook)
{
    struct Case
    {
        QLocale locale;
        TovikColorScheme scheme;
    };
    const QList<Case> cases{{QLocale(QLocale::Arabic, QLocale::Egypt), TovikColorScheme::dark},
                            {QLocale(QLocale::Arabic, QLocale::Egypt), TovikColorScheme::light},
                            {QLocale(QLocale::English, QLocale::UnitedStates), TovikColorScheme::light},
                            {QLocale(QLocale::German, QLocale::Germany), TovikColorScheme::dark}};
    for (const Case &each : cases) {
        const std::string name = each.locale.name().toStdString() +
                                 (each.scheme == TovikColorScheme::dark ? ", dark" : ", light");
        QWidget window;
        window.setProperty(RailPainting::colorSchemeProperty, int(each.scheme));
        auto *field = new KitDateField(&window);
        field->setLocale(each.locale);
        field->setDate(QDate(2026, 5, 12));
        auto *calendar = field->popup()->calendar();
        ASSERT_NE(calendar, nullptr) << name;
        calendar->follow(field);

        // Week start, month and day names: the field's locale's.
        EXPECT_EQ(calendar->locale(), each.locale) << name;
        EXPECT_EQ(calendar->firstDayOfWeek(), each.locale.firstDayOfWeek()) << name;
        auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        calendar->setCurrentPage(2026, 5);
        EXPECT_EQ(month->text(), each.locale.standaloneMonthName(5)) << name;
        auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *days = view->model();
        const QString firstDayName = days->data(days->index(0, 0)).toString();
        EXPECT_EQ(firstDayName, each.locale.dayName(each.locale.firstDayOfWeek(), QLocale::ShortFormat)) << name;

        calendar->resize(300, 220);
        // The days and the year in Latin digits, as every number of the
        // interface, whatever the locale writes.
        auto *year = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
        ASSERT_NE(year, nullptr);
        EXPECT_EQ(year->text(), u"2026"_qs) << name;
        TextRecorder recorder(calendar->size());
        calendar->render(&recorder);
        QStringList written;
        for (const DrawnText &text : recorder.texts())
            written.append(text.text);
        EXPECT_TRUE(written.contains(u"12"_qs)) << name << ": " << written.join(u' ').toStdString();
        EXPECT_FALSE(written.join(QString()).contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}]"))))
            << name << ": " << written.join(u' ').toStdString();
        // No stock colours: the header band is the pop-up's own ground, the
        // weekends read as any other day, the chosen day is marked by the calendar
        // itself in the accent.
        const QPalette look = KitPalette::controls(each.scheme);
        const QColor text = TovikStyle::text().resolved(each.scheme);
        EXPECT_EQ(calendar->palette().color(QPalette::Highlight), look.color(QPalette::Base)) << name;
        EXPECT_EQ(calendar->palette().color(QPalette::HighlightedText), text) << name;
        for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday, Qt::Monday})
            EXPECT_EQ(calendar->weekdayTextFormat(day).foreground().color(), text) << name;
        EXPECT_EQ(view->palette().color(QPalette::Highlight).alpha(), 0) << name;
        for (const char *arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *button = calendar->findChild<QToolButton *>(QLatin1String(arrow));
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->icon().isNull()) << name;
        }
    }
}

TEST(KitCalendarTest, TheTimeFieldHasNoStockSpinArrows)
{
    KitTimeField field;
    EXPECT_EQ(field.buttonSymbols(), QAbstractSpinBox::NoButtons);
}

// The first column, from the left, where the field's text is drawn: pixels
// far from the ground in the middle rows, past the outline.
int firstInk(QWidget &field)
{
    field.resize(148, 30);
    QImage picture(field.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    field.render(&picture);
    for (int x = 3; x < picture.width() - 3; ++x) {
        for (int y = 9; y < picture.height() - 9; ++y) {
            if (picture.pixelColor(x, y).lightness() < 150)
                return x;
        }
    }
    return -1;
}

TEST(KitCalendarTest, DateAndTimeTextsStartWhereATextFieldsDoesWithNoStockButton)
{
    KitLook::apply(TovikColorScheme::light);
    KitTextField text;
    text.setText(QStringLiteral("D"));
    KitDateField date;
    date.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    date.setDisplayFormat(QStringLiteral("MMM d, yyyy"));
    date.setDate(QDate(2026, 12, 18));
    KitTimeField time;
    time.setDisplayFormat(QStringLiteral("h:mm AP"));
    time.setTime(QTime(6, 13));
    const int expected = firstInk(text);
    EXPECT_NEAR(expected, 12, 1);
    EXPECT_NEAR(firstInk(date), expected, 1);
    EXPECT_NEAR(firstInk(time), expected, 1.5);
    // The kit's chevron stands for the platform's drop-down button, and the
    // calendar is the kit's own pop-up.
    EXPECT_FALSE(date.calendarPopup());
    EXPECT_EQ(date.buttonSymbols(), QAbstractSpinBox::NoButtons);
}

// The chevron takes the trailing end of the window's direction, as the
// drop-downs' chevrons do, while the date itself reads left to right: a
// press there opens the calendar, a press at the other end goes to the
// text.
TEST(KitCalendarTest, TheChevronSitsAtTheTrailingEndOfTheWindowsDirection)
{
    KitLook::apply(TovikColorScheme::light);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const char *name = direction == Qt::RightToLeft ? "right to left" : "left to right";
        QWidget window;
        window.setLayoutDirection(direction);
        window.resize(300, 400);
        auto *field = new KitDateField(&window);
        field->setDate(QDate(2026, 12, 18));
        field->setGeometry(20, 20, 160, 30);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight) << name;
        const QPoint left(10, 15);
        const QPoint right(field->width() - 10, 15);
        const QPoint chevron = direction == Qt::RightToLeft ? left : right;
        const QPoint text = direction == Qt::RightToLeft ? right : left;
        QTest::mouseClick(field, Qt::LeftButton, {}, text);
        EXPECT_FALSE(field->popup()->isVisible()) << name << ": the text end opened the calendar";
        QTest::mouseClick(field, Qt::LeftButton, {}, chevron);
        EXPECT_TRUE(field->popup()->isVisible()) << name << ": the chevron did not open the calendar";
        field->popup()->hide();
        // The editor keeps clear of the chevron.
        const QLineEdit *editor = field->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->geometry().contains(chevron)) << name;
    }
}

TEST(KitCalendarTest, ThePopupHasOneSizeInEveryLanguageAndLiesUnderItsFieldWithinTheCard)
{
    struct Case
    {
        const char *name;
        QLocale locale;
        Qt::LayoutDirection direction;
        TovikColorScheme scheme;
    };
    const Case cases[] = {
        {"English, light", QLocale(QLocale::English, QLocale::UnitedStates), Qt::LeftToRight, TovikColorScheme::light},
        {"Arabic, dark", QLocale(QLocale::Arabic, QLocale::Egypt), Qt::RightToLeft, TovikColorScheme::dark},
        {"Arabic, light", QLocale(QLocale::Arabic, QLocale::Egypt), Qt::RightToLeft, TovikColorScheme::light},
    };
    QSize first;
    for (const Case &each : cases) {
        QApplication::setLayoutDirection(each.direction);
        KitLook::apply(each.scheme);
        QWidget window;
        window.setProperty(RailPainting::colorSchemeProperty, int(each.scheme));
        window.resize(360, 640);
        auto *card = new QWidget(&window);
        card->setGeometry(20, 40, 320, 560);
        card->setProperty(KitDatePopup::boundsProperty, card->rect());
        auto *field = new KitDateField(card);
        field->setLocale(each.locale);
        field->setDate(QDate(2026, 12, 18));
        // At the card's trailing end, as in the reminder composer.
        field->setGeometry(each.direction == Qt::RightToLeft ? 10 : 320 - 10 - 148, 120, 148, 30);
        window.show();
        field->openPopup();
        KitDatePopup *popup = field->popup();
        ASSERT_TRUE(popup->isVisible()) << each.name;
        if (first.isEmpty())
            first = popup->size();
        EXPECT_EQ(popup->size(), first) << each.name;
        EXPECT_LE(popup->width(), 300) << each.name;

        const QRect under(field->mapTo(&window, QPoint(0, 0)), field->size());
        const QRect place = popup->geometry();
        EXPECT_EQ(place.top(), under.bottom() + 1 + KitDatePopup::gap) << each.name;
        if (each.direction == Qt::RightToLeft)
            EXPECT_EQ(place.left(), under.left()) << each.name;
        else
            EXPECT_EQ(place.right(), under.right()) << each.name;
        EXPECT_TRUE(card->geometry().contains(place)) << each.name;

        // Seven days side by side, all within the calendar.
        auto *view = popup->calendar()->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        int columns = 0;
        for (int column = 0; column < 7; ++column) {
            const int x = view->columnViewportPosition(column);
            columns += x >= 0 && x + view->columnWidth(column) <= view->viewport()->width() + 1;
        }
        EXPECT_EQ(columns, 7) << each.name << ": column width " << view->columnWidth(0) << " in "
                              << view->viewport()->width();
        // The days run the way the interface reads.
        EXPECT_EQ(popup->calendar()->layoutDirection(), each.direction) << each.name;

        // Close to the card's lower edge, and the window's, it opens above
        // the field.
        popup->hide();
        field->move(field->x(), 500);
        field->openPopup();
        EXPECT_EQ(popup->geometry().bottom(), field->mapTo(&window, QPoint(0, 0)).y() - 1 - KitDatePopup::gap)
            << each.name;
        EXPECT_TRUE(card->geometry().contains(popup->geometry())) << each.name;

        // Where the window has room under the field, though the card has
        // not, it opens under the field rather than over the card's title.
        popup->hide();
        window.resize(360, 1000);
        field->openPopup();
        const QRect low(field->mapTo(&window, QPoint(0, 0)), field->size());
        EXPECT_EQ(popup->geometry().top(), low.bottom() + 1 + KitDatePopup::gap) << each.name;
        EXPECT_TRUE(window.rect().contains(popup->geometry())) << each.name;

        // A click on a day picks it and closes.
        popup->calendar()->setSelectedDate(QDate(2026, 12, 3));
        Q_EMIT popup->calendar()->clicked(QDate(2026, 12, 3));
        EXPECT_EQ(field->date(), QDate(2026, 12, 3)) << each.name;
        EXPECT_FALSE(popup->isVisible()) << each.name;
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace
