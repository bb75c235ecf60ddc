#include "ModuleDetailHeader.h"

#include "ModuleCardFactory.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont titleFont()
{
    return RailPainting::font(20, QFont::Bold);
}

QFont subtitleFont()
{
    return RailPainting::font(12, QFont::DemiBold);
}

constexpr int subtitleLineLimit = 2;
constexpr double lineSpacing = 2;

} // namespace

ModuleDetailHeader::ModuleDetailHeader(RailModule module, QWidget *parent)
    : QWidget(parent)
    , m_module(module)
    , m_symbol(ModuleCardFactory::headerSymbol(module))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double ModuleDetailHeader::textWidth(double width) const
{
    return std::max(0.0, width - tileSide - spacing);
}

QStringList ModuleDetailHeader::subtitleLines(double width) const
{
    return RailPainting::textLines(textWidth(width), RailModulePresentation::subtitle(m_module), subtitleFont(),
                                   subtitleLineLimit);
}

int ModuleDetailHeader::height(RailModule module, int width)
{
    const double room = std::max(0.0, width - tileSide - spacing);
    const double title = RailPainting::textHeight(room, RailModulePresentation::title(module), titleFont(), 0);
    const double subtitle =
        RailPainting::textHeight(room, RailModulePresentation::subtitle(module), subtitleFont(), subtitleLineLimit);
    return int(std::ceil(std::max(tileSide, title + lineSpacing + subtitle)));
}

int ModuleDetailHeader::heightForWidth(int width) const
{
    return height(m_module, width);
}

QSize ModuleDetailHeader::sizeHint() const
{
    const int width = std::max(this->width(), 280);
    return QSize(width, heightForWidth(width));
}

void ModuleDetailHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(m_module);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF bounds(rect());

    const QRectF tile(rtl ? bounds.right() - tileSide : bounds.left(), bounds.center().y() - tileSide / 2, tileSide,
                      tileSide);
    const QPainterPath tileShape = RailPainting::roundedRect(tile.adjusted(0.4, 0.4, -0.4, -0.4), 12);
    painter.fillPath(tileShape, RailPainting::withOpacity(tint, 0.14));
    painter.strokePath(tileShape, QPen(RailPainting::withOpacity(TovikStyle::hairline().resolved(scheme), 0.55), 0.8));
    RailPainting::drawSymbol(painter, m_symbol, tile, 18, tint);

    const double width = textWidth(bounds.width());
    const QString title = RailModulePresentation::title(m_module);
    const double titleHeight = RailPainting::textHeight(width, title, titleFont(), 0);
    const double subtitleHeight =
        RailPainting::textHeight(width, RailModulePresentation::subtitle(m_module), subtitleFont(), subtitleLineLimit);
    const double x = rtl ? bounds.left() : tile.right() + spacing;
    double y = bounds.center().y() - (titleHeight + lineSpacing + subtitleHeight) / 2;
    // Absolute: the text rectangle is already placed for the layout's
    // direction, and a right-to-left painter would mirror it once more.
    const Qt::Alignment leading = Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    RailPainting::drawText(painter, QRectF(x, y, width, titleHeight), title, titleFont(),
                           TovikStyle::text().resolved(scheme), 0, leading);
    y += titleHeight + lineSpacing;
    RailPainting::drawText(painter, QRectF(x, y, width, subtitleHeight), RailModulePresentation::subtitle(m_module),
                           subtitleFont(), TovikStyle::secondaryText().resolved(scheme), subtitleLineLimit, leading);
}
