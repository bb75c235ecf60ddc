// The calendar a date field opens, and the time field beside it: in the
// look and the locale of the field, with nothing of the stock controls'
// own colours or arrows.
#include "kit/RailPainting.h"
#include "kit/KitCalendar.h"
#include "kit/KitDateField.h"
#include "kit/KitPalette.h"
#include "kit/KitTimeField.h"

#include "rail/RailView.h"
#include "theme/TovikStyle.h"

#include "TextRecorder.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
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
        window.setProperty(RailPainting::colorSchemeProperty, int(each.scheme));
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

} // namespace
