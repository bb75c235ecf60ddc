#include "cards/filetray/TraySectionHeader.h"

#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

constexpr double tileSide = 24;
constexpr double spacing = 9;

QFont titleFont()
{
    return RailPainting::font(13, QFont::Bold);
}

QFont subtitleFont()
{
    return RailPainting::font(10, QFont::DemiBold);
}

} // namespace

TraySectionHeader::TraySectionHeader(const QString &title, const QString &symbol, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_actions(new QHBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->addStretch(1);
}

void TraySectionHeader::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    // Its marks may need a taller line.
    updateGeometry();
    update();
}

QString TraySectionHeader::title() const
{
    return L10n::text(m_title, m_title);
}

QString TraySectionHeader::subtitle() const
{
    return L10n::text(m_subtitle, m_subtitle);
}

void TraySectionHeader::addAction(QWidget *action)
{
    m_actions->addWidget(action, 0, Qt::AlignVCenter);
}

QSize TraySectionHeader::sizeHint() const
{
    const double text =
        RailPainting::lineHeight(title(), titleFont()) + 1 + RailPainting::lineHeight(subtitle(), subtitleFont());
    return QSize(240, int(std::ceil(std::max(text, 28.0))));
}

void TraySectionHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::fileTray);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF tile(rtl ? width() - tileSide : 0, (height() - tileSide) / 2, tileSide, tileSide);
    painter.fillPath(RailPainting::roundedRect(tile, 7), RailPainting::withOpacity(tint, 0.13));
    RailPainting::drawSymbol(painter, m_symbol, tile, 12, tint);

    int actionsWidth = 0;
    for (int i = 0; i < m_actions->count(); ++i) {
        if (QWidget *action = m_actions->itemAt(i)->widget(); action && action->isVisible())
            actionsWidth += action->width() + m_actions->spacing();
    }
    const double textWidth = width() - tileSide - spacing - actionsWidth - 4;
    const QString titleLine = QFontMetricsF(titleFont()).elidedText(title(), Qt::ElideRight, textWidth);
    const QString subtitleLine = QFontMetricsF(subtitleFont()).elidedText(subtitle(), Qt::ElideRight, textWidth);
    const double titleHeight = RailPainting::lineHeight(titleLine, titleFont());
    const double subtitleHeight = RailPainting::lineHeight(subtitleLine, subtitleFont());
    const double top = (height() - titleHeight - 1 - subtitleHeight) / 2;
    const double left = rtl ? width() - tileSide - spacing - textWidth : tileSide + spacing;
    const Qt::Alignment leading = Qt::AlignTop | Qt::AlignLeading;
    RailPainting::drawText(painter, QRectF(left, top, textWidth, titleHeight), titleLine, titleFont(),
                           TovikStyle::text().resolved(scheme), 1, leading);
    RailPainting::drawText(painter, QRectF(left, top + titleHeight + 1, textWidth, subtitleHeight), subtitleLine,
                           subtitleFont(), TovikStyle::secondaryText().resolved(scheme), 1, leading);
}
