// The calendar a date field opens, and the time field beside it: in the
// look and the locale of the field, with nothing of the stock controls'
// own colours or arrows.
#include "kit/KitCalendar.h"
#include "kit/KitDateField.h"
#include "kit/KitPalette.h"
#include "kit/KitTimeField.h"

#include "rail/RailView.h"
#include "theme/TovikStyle.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTextCharFormat>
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
        window.setProperty(RailView::colorSchemeProperty, int(each.scheme));
        auto *field = new KitDateField(&window);
        field->setLocale(each.locale);
        field->setDate(QDate(2026, 5, 12));
        auto *calendar = qobject_cast<KitCalendar *>(field->calendarWidget());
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
        // The days in Latin digits, as every number of the interface.
        EXPECT_GT(days->data(days->index(2, 3)).toString().toInt(), 0) << name;
        EXPECT_EQ(firstDayName, each.locale.dayName(each.locale.firstDayOfWeek(), QLocale::ShortFormat)) << name;

        // No stock colours: the header band is the pop-up's own ground, the
        // weekends read as any other day, the chosen day takes the accent.
        const QPalette look = KitPalette::controls(each.scheme);
        const QColor text = TovikStyle::text().resolved(each.scheme);
        EXPECT_EQ(calendar->palette().color(QPalette::Highlight), look.color(QPalette::Base)) << name;
        EXPECT_EQ(calendar->palette().color(QPalette::HighlightedText), text) << name;
        for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday, Qt::Monday})
            EXPECT_EQ(calendar->weekdayTextFormat(day).foreground().color(), text) << name;
        EXPECT_EQ(view->palette().color(QPalette::Highlight), TovikThemes::accent()) << name;
        EXPECT_GE(KitPalette::contrast(view->palette().color(QPalette::HighlightedText), TovikThemes::accent()), 4.5)
            << name;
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

} // namespace
