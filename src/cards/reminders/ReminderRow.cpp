/*
 * Lays out and paints one reminder by hand; only the completion button is a child widget.
 * layoutFor() computes the rectangles in left-to-right coordinates for a given width, and
 * measuring, button placement and painting all start from it, so they agree; mirrored() flips the
 * results for right-to-left. The row keeps its own copy of the reminder and reads only the pending
 * state live from AppState. A changed reminder therefore needs a new row, and a changed pending
 * set needs a call to refresh().
 */
#include "cards/reminders/ReminderRow.h"

#include "kit/KitButton.h"
#include "kit/KitPalette.h"
#include "kit/KitText.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// At a width of 260 the text column runs from 54 (10 + 34 + 10) to 218 (260 - 10 - 22 - 10), so it
// is 164 wide beside the button and 196 wide below it.
constexpr double padding = 10;
constexpr double spacing = 10;
constexpr double iconSide = 34;
constexpr double buttonSide = 22;
constexpr double columnSpacing = 5;
constexpr double markGap = 6;
constexpr double markSide = 12;
constexpr double dueSymbolSide = 13;
// A due date with its time shrinks this far before it is cut.
constexpr double dueMinimumScale = 0.82;

QFont titleFont() { return RailPainting::font(13, QFont::Bold); }
QFont dueFont() { return RailPainting::font(11, QFont::DemiBold); }
QFont notesFont() { return RailPainting::font(11, QFont::Medium); }

QColor moduleTint() { return RailModulePresentation::tint(RailModule::reminders); }

// Flips a rectangle inside a row of the given width and keeps its size: in a row 260 wide, the
// icon at 10 to 44 moves to 216 to 250.
QRectF mirrored(const QRectF &rect, double width, bool rtl)
{
    if (!rtl)
        return rect;
    return QRectF(width - rect.right(), rect.top(), rect.width(), rect.height());
}

// A small busy ring: three quarters of a circle.
void drawProgress(QPainter &painter, const QRectF &frame, const QColor &colour)
{
    QPen pen(colour, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree from three o'clock, and a negative span runs
    // clockwise, so the arc goes from twelve o'clock round to nine.
    painter.drawArc(frame.adjusted(3, 3, -3, -3), 90 * 16, -270 * 16);
}

} // namespace

ReminderRow::ReminderRow(AppState &state, ReminderItem reminder, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_reminder(std::move(reminder))
    , m_completion(nullptr)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setObjectName(QStringLiteral("reminders.row"));

    m_completion = new KitButton(
        QSize(int(buttonSide), int(buttonSide)),
        [this](QPainter &painter, const QRectF &bounds, const KitButton &button, TovikColorScheme scheme) {
            // The ring and the symbol are drawn at full opacity, whatever the painter arrives
            // with. isPending() is asked at each paint, so refresh() only has to schedule one.
            painter.setOpacity(1);
            if (isPending()) {
                drawProgress(painter, bounds, TovikStyle::secondaryText().resolved(scheme));
                return;
            }
            const QColor colour = m_reminder.isCompleted ? KitPalette::green(scheme)
                                                         : TovikStyle::secondaryText().resolved(scheme);
            RailPainting::drawSymbol(painter, button.symbol(), bounds, 18, colour);
        },
        this);
    m_completion->setObjectName(QStringLiteral("reminders.complete"));
    m_completion->setSymbol(m_reminder.isCompleted ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    connect(m_completion, &QAbstractButton::clicked, this, [this] {
        // Pressed while pending it is disabled; AppState refuses a second
        // change of the same reminder as well.
        m_state.toggleReminder(m_reminder);
    });
    // A row may be built while its reminder is already pending, so the button's enabled state is
    // settled from the start.
    refresh();
}

bool ReminderRow::isPending() const
{
    return m_state.pendingReminderIDs().contains(m_reminder.id);
}

void ReminderRow::refresh()
{
    m_completion->setEnabled(!isPending());
    m_completion->update();
}

QString ReminderRow::iconSymbol(const ReminderItem &reminder)
{
    return reminder.isFlagged ? QStringLiteral("flag.fill") : QStringLiteral("checklist");
}

// The flag outranks the priority: a flagged reminder of priority 1 gets the module tint here,
// while its mark after the title is still red.
QColor ReminderRow::iconTint(const ReminderItem &reminder, TovikColorScheme scheme)
{
    if (reminder.isFlagged)
        return moduleTint();
    switch (reminder.priority) {
    case 1: return KitPalette::red(scheme);
    case 5: return KitPalette::orange(scheme);
    case 9: return KitPalette::yellow(scheme);
    default: return moduleTint();
    }
}

std::optional<QString> ReminderRow::prioritySymbol(int priority)
{
    switch (priority) {
    case 1: return QStringLiteral("exclamationmark.3");
    case 5: return QStringLiteral("exclamationmark.2");
    case 9: return QStringLiteral("exclamationmark");
    default: return std::nullopt;
    }
}

QColor ReminderRow::priorityColor(int priority, TovikColorScheme scheme)
{
    switch (priority) {
    case 1: return KitPalette::red(scheme);
    case 5: return KitPalette::orange(scheme);
    default: return KitPalette::yellow(scheme);
    }
}

// The first symbol is present for any reminder. dueTextRoom() sets a place aside for it and
// paintEvent() calls first() without a check, so the list must not become empty.
QStringList ReminderRow::dueLineSymbols(const ReminderItem &reminder)
{
    QStringList symbols{reminder.includesTime ? QStringLiteral("clock") : QStringLiteral("calendar")};
    // Said before it is tried: the card cannot complete a repeating one.
    if (reminder.repeats)
        symbols << QStringLiteral("repeat");
    if (reminder.url)
        symbols << QStringLiteral("link");
    // Any note counts here, even one of blanks only.
    if (reminder.notes && !reminder.notes->isEmpty())
        symbols << QStringLiteral("note.text");
    return symbols;
}

// Trimmed, so a note of blanks gives an empty line and takes no room, though dueLineSymbols()
// still marks it.
QString ReminderRow::notesLine(const ReminderItem &reminder)
{
    return reminder.notes ? reminder.notes->trimmed() : QString();
}

ReminderRow::Layout ReminderRow::layoutFor(double width) const
{
    Layout layout;
    layout.icon = QRectF(padding, padding, iconSide, iconSide);
    const double columnLeft = padding + iconSide + spacing;
    const double columnRight = width - padding - buttonSide - spacing;
    const double columnWidth = std::max(0.0, columnRight - columnLeft);
    layout.button = QRectF(width - padding - buttonSide, padding, buttonSide, buttonSide);

    // Room for the mark is set aside before the title wraps: at a row width of 260 the title gets
    // 164 - 18 = 146. The mark then follows the first line, and min() holds it inside the column:
    // at most it starts at 54 + 146 + 6 = 206 and ends at 218.
    const bool hasMark = prioritySymbol(m_reminder.priority).has_value();
    const double titleWidth = std::max(0.0, columnWidth - (hasMark ? markSide + markGap : 0));
    const double titleHeight = RailPainting::textHeight(titleWidth, m_reminder.title, titleFont(), 2);
    layout.title = QRectF(columnLeft, padding, titleWidth, titleHeight);
    const QStringList titleLines = RailPainting::textLines(titleWidth, m_reminder.title, titleFont(), 2);
    const double firstLineWidth =
        titleLines.isEmpty() ? 0 : QFontMetricsF(titleFont()).horizontalAdvance(titleLines.first());
    if (hasMark)
        layout.mark = QRectF(columnLeft + std::min(firstLineWidth, titleWidth) + markGap,
                             padding + (QFontMetricsF(titleFont()).height() - markSide) / 2, markSide, markSide);

    // Lines below the completion button run on under it. A due line that
    // is short of room beside the button starts below it instead, so a date
    // with its time is not cut beside an empty corner.
    const double fullWidth = std::max(0.0, width - padding - columnLeft);
    // The button's bottom is at 32, so a line that starts at 32 or lower gets the full width.
    const auto widthAt = [&](double top) { return top >= layout.button.bottom() ? fullWidth : columnWidth; };
    double y = layout.title.bottom() + columnSpacing;
    layout.due = QRectF(columnLeft, y, widthAt(y), QFontMetricsF(dueFont()).height());
    // A width below fullWidth means the line starts above the button's bottom, so this moves it
    // down, never up. dueFits() measures at full size, so moving the line comes before shrinking
    // its text.
    if (layout.due.width() < fullWidth && !dueFits(layout.due.width())) {
        y = layout.button.bottom();
        layout.due = QRectF(columnLeft, y, fullWidth, layout.due.height());
    }
    y = layout.due.bottom();
    const QString notes = notesLine(m_reminder);
    if (!notes.isEmpty()) {
        y += columnSpacing;
        layout.notes = QRectF(columnLeft, y, widthAt(y), RailPainting::textHeight(widthAt(y), notes, notesFont(), 2));
    }
    return layout;
}

double ReminderRow::dueTextRoom(double lineWidth) const
{
    // The due line's width less its leading symbol and its trailing marks.
    const double marks = double(dueLineSymbols(m_reminder).size() - 1) * (dueSymbolSide + 6);
    return std::max(0.0, lineWidth - (dueSymbolSide + 6) - marks);
}

QFont ReminderRow::dueTextFont(double lineWidth) const
{
    return KitText::fitted(m_reminder.dueText(), dueFont(), dueTextRoom(lineWidth), dueMinimumScale);
}

bool ReminderRow::dueFits(double lineWidth) const
{
    return QFontMetricsF(dueFont()).horizontalAdvance(m_reminder.dueText()) <= dueTextRoom(lineWidth);
}

// Repeats the font, room and elision that paintEvent() uses for the due text. If one changes
// without the other, this no longer reports what is on screen.
QString ReminderRow::shownDueText() const
{
    const double lineWidth = layoutFor(width()).due.width();
    return QFontMetricsF(dueTextFont(lineWidth)).elidedText(m_reminder.dueText(), Qt::ElideRight, dueTextRoom(lineWidth));
}

// The icon ends at 44, so a row is at least 54 high. Without a note, layout.notes is an empty
// rectangle whose bottom is 0 and does not count. Rounding up keeps a fractional last line from
// being clipped.
int ReminderRow::heightForWidth(int width) const
{
    const Layout layout = layoutFor(width);
    const double content = std::max({layout.icon.bottom(), layout.due.bottom(), layout.notes.bottom(),
                                     layout.button.bottom()});
    return int(std::ceil(content + padding));
}

// The floor of 260 keeps a row that has no real width yet from wrapping its title into a sliver
// and asking for too much height.
QSize ReminderRow::sizeHint() const
{
    const int width = std::max(this->width(), 260);
    return QSize(width, heightForWidth(width));
}

void ReminderRow::resizeEvent(QResizeEvent *)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_completion->setGeometry(mirrored(layoutFor(width()).button, width(), rtl).toRect());
}

void ReminderRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double w = width();
    const Layout layout = layoutFor(w);

    const QPainterPath shape = RailPainting::roundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 13);
    painter.fillPath(shape, RailPainting::withOpacity(TovikStyle::surfaceRaised().resolved(scheme), 0.42));
    painter.setPen(QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.22), 0.8));
    painter.drawPath(shape);

    const QColor tint = iconTint(m_reminder, scheme);
    const QRectF icon = mirrored(layout.icon, w, rtl);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RailPainting::withOpacity(tint, 0.16));
    painter.drawEllipse(icon);
    RailPainting::drawSymbol(painter, iconSymbol(m_reminder), icon, 13, tint);

    // The side is already chosen from rtl, so AlignAbsolute stops Qt from swapping it a second
    // time.
    const Qt::Alignment leading = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
    const QColor titleColour = m_reminder.isCompleted ? TovikStyle::secondaryText().resolved(scheme)
                                                      : TovikStyle::text().resolved(scheme);
    QFont title = titleFont();
    title.setStrikeOut(m_reminder.isCompleted);
    RailPainting::drawText(painter, mirrored(layout.title, w, rtl), m_reminder.title, title, titleColour, 2, leading);
    if (const std::optional<QString> mark = prioritySymbol(m_reminder.priority))
        RailPainting::drawSymbol(painter, *mark, mirrored(layout.mark, w, rtl), 10,
                                 priorityColor(m_reminder.priority, scheme));

    // The due line: symbol, text, then the link and note marks.
    const QColor secondary = TovikStyle::secondaryText().resolved(scheme);
    const QStringList symbols = dueLineSymbols(m_reminder);
    const QFont dueTextFont = this->dueTextFont(layout.due.width());
    const QFontMetricsF metrics(dueTextFont);
    double x = layout.due.left();
    const double textRoom = dueTextRoom(layout.due.width());
    const QString due = metrics.elidedText(m_reminder.dueText(), Qt::ElideRight, textRoom);
    // The marks stand level with the text's ink: the line's box is as tall
    // as the face's, and an Arabic face reaches far above and below the
    // date it draws, which sits high in it.
    const double baseline = layout.due.top() + RailPainting::lineReach(due, dueTextFont).first;
    // The ink rectangle is relative to the baseline, with negative values above it: a baseline at
    // 40 and ink from -8 to 0 put the middle at 36. Empty text has no ink, so the line's own
    // centre serves.
    const QRectF ink = metrics.tightBoundingRect(due);
    const double middle = due.isEmpty() ? layout.due.center().y() : baseline + ink.center().y();
    // Hands out places along the line and moves x past each item and a gap of 6, so the order of
    // the calls is the order of the items. x stays in left-to-right coordinates; only the returned
    // rectangle is mirrored.
    const auto place = [&](double itemWidth, bool symbol) {
        const QRectF item(x, symbol ? middle - layout.due.height() / 2 : layout.due.top(), itemWidth,
                          layout.due.height());
        x += itemWidth + 6;
        return mirrored(item, w, rtl);
    };
    RailPainting::drawSymbol(painter, symbols.first(), place(dueSymbolSide, true), 11, secondary);
    RailPainting::drawText(painter, place(std::min(textRoom, metrics.horizontalAdvance(due) + 1), false), due,
                           dueTextFont, secondary, 1, leading);
    for (qsizetype index = 1; index < symbols.size(); ++index)
        RailPainting::drawSymbol(painter, symbols[index], place(dueSymbolSide, true), 11, secondary);

    const QString notes = notesLine(m_reminder);
    if (!notes.isEmpty())
        RailPainting::drawText(painter, mirrored(layout.notes, w, rtl), notes, notesFont(),
                               RailPainting::withOpacity(secondary, 0.9), 2, leading);
}
