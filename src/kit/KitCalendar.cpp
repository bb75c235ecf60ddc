#include "KitCalendar.h"

#include "KitPalette.h"

#include "RailPainting.h"

#include "core/LocaleNumbers.h"
#include "theme/ColorContrast.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"
#include "theme/TovikTheme.h"

#include <QApplication>
#include <QPainter>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

KitCalendar::KitCalendar(QWidget *field) : QCalendarWidget(field), m_field(field)
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The year is written anew with each page, in the locale's digits.
    connect(this, &QCalendarWidget::currentPageChanged, this, &KitCalendar::latinYear);
    follow(field);
}

void KitCalendar::follow(const QWidget *field)
{
    m_field = field;
    const QLocale locale = field ? field->locale() : QLocale();
    setLocale(locale);
    setFirstDayOfWeek(locale.firstDayOfWeek());
    // The field keeps its numbers left to right; the calendar's days run the
    // way the interface reads.
    setLayoutDirection(QApplication::layoutDirection());
    m_scheme = field ? KitPalette::scheme(field) : TovikColorScheme::light;
    restyle();
}

void KitCalendar::restyle()
{
    const QColor text = TovikStyle::text().resolved(m_scheme);
    const QColor secondary = TovikStyle::secondaryText().resolved(m_scheme);

    // The navigation bar fills itself with the highlight and writes its month
    // and year in the highlighted text: here they are the pop-up's ground and
    // text, so the header is part of the pop-up rather than a stock band.
    QPalette palette = KitPalette::controls(m_scheme);
    const QColor ground = palette.color(QPalette::Base);
    palette.setColor(QPalette::Highlight, ground);
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::Window, ground);
    setPalette(palette);

    // The days themselves: paintCell marks the chosen one; the view's own
    // selection band stays clear (it would stand on another cell when the
    // week runs right to left).
    if (auto *view = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        QPalette days = KitPalette::controls(m_scheme);
        days.setColor(QPalette::Highlight, Qt::transparent);
        days.setColor(QPalette::HighlightedText, text);
        days.setColor(QPalette::Base, ground);
        days.setColor(QPalette::AlternateBase, ground);
        view->setPalette(days);
        // The days share the calendar's width evenly: the stock least width
        // of a column follows the locale's names (in Arabic a column took a
        // third of a screen).
        view->horizontalHeader()->setMinimumSectionSize(0);
        view->verticalHeader()->setMinimumSectionSize(0);
    }
    latinYear();

    // Weekends read as any other day; the day names in the secondary text.
    QTextCharFormat day;
    day.setForeground(text);
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday)
        setWeekdayTextFormat(Qt::DayOfWeek(weekday), day);
    QTextCharFormat header;
    header.setForeground(secondary);
    header.setBackground(ground);
    setHeaderTextFormat(header);

    // The month arrows point the way the days run, drawn as the interface's
    // own chevrons in the text colour.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal ratio = devicePixelRatioF();
    const struct
    {
        const char *name;
        bool back;
    } arrows[] = {{"qt_calendar_prevmonth", true}, {"qt_calendar_nextmonth", false}};
    // The month menu's button is drawn here: the stock one glues its own
    // arrow to the month's name.
    if (auto *month = findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))) {
        month->removeEventFilter(this);
        month->installEventFilter(this);
    }
    for (const auto &arrow : arrows) {
        if (auto *button = findChild<QToolButton *>(QLatin1String(arrow.name))) {
            const bool left = arrow.back != rtl;
            const QString symbol = left ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
            button->setIcon(QIcon(QPixmap::fromImage(SymbolImage::image(symbol, QSizeF(14, 14), text, ratio))));
            button->setAutoRaise(true);
        }
    }
}

void KitCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    // Drawn here rather than by the stock cell, which writes the day in the
    // locale's digits: every number of the interface is in Latin digits.
    const QColor accent = TovikThemes::accent();
    const bool chosen = date == selectedDate();
    const bool inPage = date.month() == monthShown() && date.year() == yearShown();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor ink = inPage ? TovikStyle::text().resolved(m_scheme) : TovikStyle::mutedText().resolved(m_scheme);
    if (chosen) {
        const QRectF mark = QRectF(rect).adjusted(2, 1, -2, -1);
        painter->setPen(Qt::NoPen);
        painter->setBrush(accent);
        painter->drawRoundedRect(mark, 6, 6);
        ink = ColorContrast::readable(TovikStyle::text().resolved(m_scheme), accent);
    }
    QFont font = painter->font();
    font.setBold(chosen || date == QDate::currentDate());
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

void KitCalendar::latinYear()
{
    if (auto *year = findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")))
        year->setText(LocaleNumbers::latinDigits(year->text()));
}

namespace {

constexpr double monthChevronSide = 9;
constexpr double monthChevronGap = 5;

} // namespace

bool KitCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->objectName() == u"qt_calendar_monthbutton") {
        paintMonthButton(static_cast<QToolButton *>(watched));
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void KitCalendar::paintMonthButton(QToolButton *button) const
{
    QPainter painter(button);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = TovikStyle::text().resolved(m_scheme);
    if (button->underMouse() || button->isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(TovikStyle::innerShade().resolved(m_scheme));
        painter.drawRoundedRect(QRectF(button->rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    const QFontMetricsF metrics(button->font());
    const double width = metrics.horizontalAdvance(button->text()) + monthChevronGap + monthChevronSide;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double start = std::max(0.0, (button->width() - width) / 2);
    QRectF name(start, 0, metrics.horizontalAdvance(button->text()) + 1, button->height());
    QRectF chevron(name.right() + monthChevronGap, 0, monthChevronSide, button->height());
    if (rtl) {
        chevron.moveLeft(start);
        name.moveLeft(chevron.right() + monthChevronGap);
    }
    painter.setFont(button->font());
    painter.setPen(text);
    painter.drawText(name, Qt::AlignCenter, button->text());
    RailPainting::drawSymbol(painter, QStringLiteral("chevron.down"), chevron, monthChevronSide - 1, text);
}

bool KitCalendar::event(QEvent *event)
{
    const bool handled = QCalendarWidget::event(event);
    // The stock widget puts its own arrows back on these.
    switch (event->type()) {
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationPaletteChange:
        restyle();
        break;
    default: break;
    }
    return handled;
}

void KitCalendar::showEvent(QShowEvent *event)
{
    follow(m_field);
    QCalendarWidget::showEvent(event);
}
