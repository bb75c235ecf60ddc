#include "cards/calendar/TimelineMarker.h"

#include "theme/RailModulePresentation.h"
#include "kit/RailPainting.h"
#include "theme/TovikStyle.h"

#include <QPainter>

namespace {

constexpr double lineWidth = 2;
constexpr double upperLine = 14;
constexpr double dot = 13;

} // namespace

TimelineMarker::TimelineMarker(bool isFirst, bool isLast, QWidget *parent)
    : QWidget(parent)
    , m_isFirst(isFirst)
    , m_isLast(isLast)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TimelineMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    const QColor tint = RailModulePresentation::tint(RailModule::calendar);
    const double x = width() / 2.0;
    if (!m_isFirst)
        painter.fillRect(QRectF(x - lineWidth / 2, 0, lineWidth, upperLine), RailPainting::withOpacity(tint, 0.42));
    if (!m_isLast)
        painter.fillRect(QRectF(x - lineWidth / 2, upperLine + dot, lineWidth, height() - upperLine - dot),
                         RailPainting::withOpacity(tint, 0.42));
    const QRectF circle(x - dot / 2, upperLine, dot, dot);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RailPainting::withOpacity(TovikStyle::surface().resolved(scheme), 0.9));
    painter.drawEllipse(circle);
    // Stroked inside its edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(RailPainting::withOpacity(tint, 0.88), 2));
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
}
