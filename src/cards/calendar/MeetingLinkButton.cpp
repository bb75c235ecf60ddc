#include "cards/calendar/MeetingLinkButton.h"

#include "kit/KitPalette.h"
#include "theme/ColorContrast.h"
#include "core/L10n.h"
#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"

#include "platform/UrlOpener.h"

#include <QPainter>

MeetingLinkButton::MeetingLinkButton(const QUrl &link, UrlOpener *opener, QWidget *parent)
    : QAbstractButton(parent)
    , m_link(link)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setText(L10n::text(QStringLiteral("Open meeting link"), QStringLiteral("Open meeting link")));
    setAccessibleName(text());
    setToolTip(link.toString());
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The desktop's handler for the link; the rail stays as it is and the
    // outcome is not shown.
    connect(this, &QAbstractButton::clicked, this, [this, opener] {
        if (opener)
            opener->open(m_link);
    });
}

void MeetingLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    const QPainterPath shape = RailPainting::roundedRect(bounds, 11);
    const QColor fill =
        RailPainting::withOpacity(RailModulePresentation::tint(RailModule::calendar), isDown() ? 0.8 : 0.95);
    painter.fillPath(shape, fill);
    // White where it reads on the tint; a light tint takes a deepened label.
    const QColor label = ColorContrast::readable(Qt::white, ColorContrast::over(fill, KitPalette::ground(this)));
    painter.strokePath(shape, QPen(RailPainting::withOpacity(Qt::white, 0.16), 0.8));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double symbol = 13 * 1.15;
    const QRectF symbolFrame(rtl ? width() - 12 - symbol : 12, (height() - symbol) / 2, symbol, symbol);
    RailPainting::drawSymbol(painter, QStringLiteral("arrow.up.right"), symbolFrame, 13, label,
                             rtl ? -90 : 0);
    const QRectF textArea(rtl ? 12 : 12 + symbol + 8, 0, width() - 24 - symbol - 8, height());
    RailPainting::drawText(painter, textArea, text(), RailPainting::font(12, QFont::Bold), label, 1,
                           Qt::AlignLeft | Qt::AlignVCenter);
}
