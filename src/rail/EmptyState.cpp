#include "EmptyState.h"

#include "kit/RailPainting.h"
#include "core/L10n.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double symbolBox = 28;
constexpr double rowSpacing = 10;
constexpr double lineSpacing = 2;
constexpr double verticalInset = 6;
constexpr int subtitleLineLimit = 2;

QFont titleFont()
{
    return RailPainting::font(12, QFont::Bold);
}

QFont subtitleFont()
{
    return RailPainting::font(11, QFont::Medium);
}

} // namespace

EmptyState::EmptyState(const QString &symbol, const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString EmptyState::title() const
{
    return L10n::text(m_title, m_title);
}

QString EmptyState::subtitle() const
{
    return L10n::text(m_subtitle, m_subtitle);
}

double EmptyState::textWidth(double width) const
{
    return std::max(0.0, width - symbolBox - rowSpacing);
}

QStringList EmptyState::subtitleLines(double width) const
{
    return RailPainting::textLines(textWidth(width), subtitle(), subtitleFont(), subtitleLineLimit);
}

int EmptyState::heightForWidth(int width) const
{
    const double text = RailPainting::textHeight(textWidth(width), title(), titleFont(), 0) + lineSpacing +
                        double(subtitleLines(width).size()) * QFontMetricsF(subtitleFont()).height();
    return int(std::ceil(std::max(symbolBox, text) + 2 * verticalInset));
}

QSize EmptyState::sizeHint() const
{
    const int width = std::max(this->width(), 240);
    return QSize(width, heightForWidth(width));
}

void EmptyState::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QRectF bounds = QRectF(rect()).adjusted(0, verticalInset, 0, -verticalInset);
    const bool rtl = layoutDirection() == Qt::RightToLeft;

    const QRectF symbolFrame(rtl ? bounds.right() - symbolBox : bounds.left(),
                             bounds.center().y() - symbolBox / 2, symbolBox, symbolBox);
    RailPainting::drawSymbol(painter, m_symbol, symbolFrame, 18, TovikStyle::secondaryText().resolved(scheme));

    const double width = textWidth(bounds.width());
    const QStringList lines = subtitleLines(bounds.width());
    const double titleHeight = RailPainting::textHeight(width, title(), titleFont(), 0);
    const double subtitleHeight = double(lines.size()) * QFontMetricsF(subtitleFont()).height();
    const double x = rtl ? bounds.left() : bounds.left() + symbolBox + rowSpacing;
    double y = bounds.center().y() - (titleHeight + lineSpacing + subtitleHeight) / 2;
    // Absolute: the text rectangle is already placed for the layout's
    // direction, and a right-to-left painter would mirror it once more.
    const Qt::Alignment leading = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    RailPainting::drawText(painter, QRectF(x, y, width, titleHeight), title(), titleFont(),
                           TovikStyle::text().resolved(scheme), 0, leading);
    y += titleHeight + lineSpacing;
    RailPainting::drawText(painter, QRectF(x, y, width, subtitleHeight), subtitle(), subtitleFont(),
                           TovikStyle::secondaryText().resolved(scheme), subtitleLineLimit, leading);
}
