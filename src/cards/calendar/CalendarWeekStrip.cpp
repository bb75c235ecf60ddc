#include "cards/calendar/CalendarWeekStrip.h"

#include "kit/KitPalette.h"
#include "core/LocaleDates.h"
#include "core/L10n.h"
#include "kit/KitText.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double cellInset = 8;
constexpr double cellSpacing = 5;
constexpr double numberWidth = 30;
constexpr double numberHeight = 28;
constexpr double dot = 4;

constexpr double weekdayMinimumScale = 0.75;

QFont weekdayFont()
{
    return RailPainting::font(10, QFont::Bold);
}

} // namespace

CalendarWeekStrip::CalendarWeekStrip(QWidget *parent)
    : KitBox(14, parent)
{
    setFill(KitPalette::role(&TovikStyle::surface, 0.46));
    setStroke(KitPalette::role(&TovikStyle::hairline, 0.3), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 7, 8, 7);
    m_row->setSpacing(6);
}

QString CalendarWeekStrip::weekdayText(const QDate &day, const QDate &today)
{
    if (day == today)
        return L10n::text(QStringLiteral("Today"), QStringLiteral("Today"));
    return LocaleDates::shortWeekday(day);
}

QList<QAbstractButton *> CalendarWeekStrip::cells() const
{
    QList<QAbstractButton *> result;
    for (int i = 0; i < m_row->count(); ++i) {
        if (auto *cell = qobject_cast<QAbstractButton *>(m_row->itemAt(i)->widget()))
            result.append(cell);
    }
    return result;
}

void CalendarWeekStrip::setDays(const QList<CalendarDayGroup> &days, const QString &selectedDayID, const QDate &today)
{
    QList<QAbstractButton *> existing = cells();
    while (existing.size() > days.size())
        delete existing.takeLast();
    while (existing.size() < days.size()) {
        auto *cell = new CalendarWeekStripCell(this);
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { Q_EMIT daySelected(cell->dayID()); });
        m_row->addWidget(cell, 1);
        existing.append(cell);
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
        const CalendarDayGroup &group = days[i];
        auto *cell = static_cast<CalendarWeekStripCell *>(existing[i]);
        cell->setDay(weekdayText(group.day, today), LocaleDates::dayNumber(group.day), !group.events.isEmpty(),
                     group.id() == selectedDayID, group.id());
        cell->setCompactWeekday(group.day == today ? weekdayText(group.day, today)
                                                   : LocaleDates::shortestWeekday(group.day));
    }
}

CalendarWeekStripCell::CalendarWeekStripCell(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CalendarWeekStripCell::setCompactWeekday(const QString &weekday)
{
    m_compactWeekday = weekday;
    update();
}

QString CalendarWeekStripCell::shownWeekday() const
{
    // The whole row takes the compact labels together, so they keep one
    // kind and one size: when any abbreviated one would shrink past nine
    // tenths of its size.
    const double room = width();
    const double natural = weekdayFont().pixelSize();
    bool compact = false;
    const auto needsCompact = [&](const CalendarWeekStripCell *cell) {
        // A label with no shorter form (Today) decides nothing.
        if (!cell->m_compactWeekday.isEmpty() && cell->m_compactWeekday != cell->m_weekday &&
            KitText::fitted(cell->m_weekday, weekdayFont(), room, weekdayMinimumScale).pixelSize() < natural * 0.9)
            compact = true;
    };
    const QList<CalendarWeekStripCell *> row =
        parentWidget() ? parentWidget()->findChildren<CalendarWeekStripCell *>(Qt::FindDirectChildrenOnly)
                       : QList<CalendarWeekStripCell *>{};
    if (row.isEmpty())
        needsCompact(this);
    for (const CalendarWeekStripCell *cell : row)
        needsCompact(cell);
    return compact && !m_compactWeekday.isEmpty() ? m_compactWeekday : m_weekday;
}

void CalendarWeekStripCell::setDay(const QString &weekday, const QString &number, bool hasEvents, bool isSelected,
                                   const QString &dayID)
{
    m_weekday = weekday;
    m_number = number;
    m_hasEvents = hasEvents;
    m_selected = isSelected;
    m_dayID = dayID;
    setAccessibleName(weekday + u' ' + number);
    updateGeometry();
    update();
}

QSize CalendarWeekStripCell::sizeHint() const
{
    const double height = cellInset * 2 + QFontMetricsF(weekdayFont()).height() + cellSpacing + numberHeight +
                          cellSpacing + dot;
    return QSize(int(numberWidth), int(std::ceil(height)));
}

void CalendarWeekStripCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::calendar);
    const double centreX = width() / 2.0;
    double y = cellInset;
    const double weekdayHeight = QFontMetricsF(weekdayFont()).height();
    // The labels of a narrow strip shrink together, to what its longest
    // label needs and at most to three quarters, so they keep one size and
    // their cells apart; only then is one cut.
    const double room = width();
    QFont font = weekdayFont();
    const QList<CalendarWeekStripCell *> row =
        parentWidget() ? parentWidget()->findChildren<CalendarWeekStripCell *>(Qt::FindDirectChildrenOnly)
                       : QList<CalendarWeekStripCell *>{};
    for (const CalendarWeekStripCell *cell : row.isEmpty() ? QList<CalendarWeekStripCell *>{this} : row) {
        const QFont fitted = KitText::fitted(cell->shownWeekday(), weekdayFont(), room, weekdayMinimumScale);
        if (fitted.pixelSize() < font.pixelSize())
            font = fitted;
    }
    RailPainting::drawText(painter, QRectF(0, y, room, weekdayHeight), shownWeekday(), font,
                           m_selected ? KitPalette::readable(tint, KitPalette::ground(this))
                                      : TovikStyle::secondaryText().resolved(scheme),
                           1, Qt::AlignHCenter);
    y += weekdayHeight + cellSpacing;
    const QRectF number(centreX - numberWidth / 2, y, numberWidth, numberHeight);
    if (m_selected) {
        const QPainterPath shape = RailPainting::roundedRect(number.adjusted(0.4, 0.4, -0.4, -0.4), 9);
        painter.fillPath(shape, RailPainting::withOpacity(tint, 0.22));
        painter.strokePath(shape, QPen(RailPainting::withOpacity(tint, 0.38), 0.8));
    }
    painter.setFont(RailPainting::font(13, QFont::Bold));
    painter.setPen(m_selected ? TovikStyle::text().resolved(scheme) : TovikStyle::secondaryText().resolved(scheme));
    painter.drawText(number, Qt::AlignCenter, m_number);
    y += numberHeight + cellSpacing;
    if (m_hasEvents) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RailPainting::withOpacity(tint, m_selected ? 0.95 : 0.52));
        painter.drawEllipse(QRectF(centreX - dot / 2, y, dot, dot));
    }
}
